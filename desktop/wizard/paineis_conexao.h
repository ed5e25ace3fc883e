#pragma once
// The connection panels of step 2 as data: for each side and kind, the panel that shows
// it and which control holds each value of the saved section (BaseOstraveltOrg<id> /
// BaseOstraveltDest<id>). One table serves reading a panel into the parameters of
// ConectarBase (and so into the section), and loading a section back into the panel, so
// that what is saved comes back where it was typed. The Access credentials, which move
// between slots, are the one rule kept in code (paineis_conexao_widgets.h).
// Plain data: no widget is touched here.
#include "common/connection/connection_factory.h"
#include "common/connection/type_connection.h"

#include <QList>
#include <QString>
#include <QStringList>

class ConfigFile;

// The slots of a connection section and of ConectarBase's parameters.
enum class PosicaoSecao { Host, Database, Usuario, Senha, CharSet, Dialeto, Marca, Versao };

// A control and the slot it holds. The control's class says how: a line edit holds the
// text, a list selects the equal item, a spin box holds a port, a check box or a radio
// button holds "True"/"False".
struct CampoPainel {
    PosicaoSecao posicao;
    const char* controle;
};

// The Access panel's four credential controls.
struct CredenciaisAccess {
    const char* senhaBase;        // database password
    const char* sistema;          // system (workgroup) database file
    const char* usuarioSistema;
    const char* senhaSistema;
};

struct PainelConexao {
    const char* tipo;             // kind name as the kind list shows it
    const char* painel;           // object name of the panel
    QList<CampoPainel> campos;
    const CredenciaisAccess* access = nullptr;
};

// The items of the side's kind list, in order. The source also offers Paradox (the staged
// folder of .db files), after the kinds the program always listed.
QStringList TiposDoLado(TTypeConnection lado);

// The panels of a side, one per kind (Firebird and Interbase share theirs).
const QList<PainelConexao>& PaineisDoLado(TTypeConnection lado);

// The panel of a kind name compared exactly; null for a kind the side does not offer.
const PainelConexao* PainelDoTipo(TTypeConnection lado, const QString& tipo);

// The panel whose fields a saved section fills: as PainelDoTipo, except that on the
// source any name beginning with "SyBase" fills the SyBase panel.
const PainelConexao* PainelParaCarregar(TTypeConnection lado, const QString& driverName);

// CarregarVersoesBanco's versions of a kind; empty for a kind without versions.
QStringList VersoesDoTipo(const QString& tipo);

// The side's version list (CbVersaoOrig / CbVersaoDest).
const char* ListaVersoes(TTypeConnection lado);

// The saved section as the nine values of ConectarBase's parameters: user and password
// unscrambled, the flag true exactly when WindowsAuthentication (trimmed) is "True".
// A missing section gives empty values.
ArgumentosConexao LerSecaoConexao(const ConfigFile& config, const QString& secao);

// Writes the parameters as the section's nine keys (SetIni: trimmed, credentials
// scrambled, the flag as "True" or "False").
void GravarSecaoConexao(const ConfigFile& config, const QString& secao, const ArgumentosConexao& a);

// The section of a side of a project: BaseOstraveltOrg<id> or BaseOstraveltDest<id>.
QString SecaoDoLado(TTypeConnection lado, int conversaoId);
