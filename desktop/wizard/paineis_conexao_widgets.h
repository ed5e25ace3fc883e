#pragma once
// The step-2 panels' controls read into ConectarBase's parameters and filled from a saved
// section, by the table of paineis_conexao.h. Controls are found by object name under the
// frame. GUI thread only.
#include "desktop/wizard/paineis_conexao.h"

class QWidget;

// The panel's values: every text trimmed, the kind the panel's, slots the panel does not
// hold empty. Access: the database password when one is typed; with a system database the
// flag is set, the system database goes into the server slot and its user and password
// replace the database password.
ArgumentosConexao LerPainelConexao(const QWidget& raiz, const PainelConexao& painel);

// Puts a section's values into the panel: texts as they are, lists select the equal item
// (none when no item is equal; the version list keeps its selection then, and a blank
// version changes nothing), ports when they are numbers, check boxes and the Windows
// authentication option from "True". Access: a system database (server slot) enables the
// system-database fields and fills them; otherwise a password enables and fills the
// database password.
void PreencherPainelConexao(QWidget& raiz, const PainelConexao& painel, const ArgumentosConexao& valores);
