#pragma once
// A project with a row in every table a project package carries, for the tests of
// packages, clones and deletions: tables with fields, hook scripts and value mappings,
// variables with an input form, table-creation settings, tables defined by SQL, user
// functions, ignored errors, validations, saved scripts, documents and schedules; texts
// with apostrophes, accents, line breaks and RTF, a long text, dates, times and NULLs.
// Also: a project's rows compared by content, with every reference replaced by the name
// of the row it points to, so that two copies compare equal whatever their ids.
#include "tests/support/kb_project.h"

#include <QStringList>

// Creates the project (and one public variable, "PUBLICA_" + name's first word, when
// publica is set); returns its id.
int CriarProjetoCompleto(BaseConhecimentoDeTeste& kb, const QString& nome, bool publica = true);

// The rows of a table that belong to the project (a package's rows: for VESK_VARIAVEIS the
// project's and the public ones), each as "column=value" texts without the table's key
// and without the columns given, references shown by the name of what they point to;
// sorted.
QStringList ConteudoDoProjeto(BaseConhecimentoDeTeste& kb, int projeto, const QString& tabela,
                              const QStringList& semColunas = {});

// The tables a package carries, as the knowledge base lists them.
QStringList TabelasDoPacote(BaseConhecimentoDeTeste& kb);

// Row counts of every table of the knowledge base.
QMap<QString, int> ContagemDeLinhas(BaseConhecimentoDeTeste& kb);
