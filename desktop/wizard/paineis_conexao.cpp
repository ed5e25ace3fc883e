/*
 * Holds one static table per side (source and destination) of connection kinds. Each kind names
 * the panel object that shows it and, for each slot of the saved section, the control that holds
 * the value. The kind lists, the lookups by kind and the version lists all read these tables. A
 * section is read from and written to the configuration file as nine values. Each table is built
 * once, on first use, and returned by reference, so the pointers that PainelDoTipo returns stay
 * valid for the rest of the program.
 */
#include "desktop/wizard/paineis_conexao.h"

#include "common/config/config_file.h"
#include "common/config/scrambler.h"

namespace {

using P = PosicaoSecao;

// The Access credential controls are kept outside the field lists because LerPainelConexao and
// PreencherPainelConexao handle them by their own rule. The Access rows point at these constants.
const CredenciaisAccess kAccessOrigem{"edtSenhaAccessOrg", "edtSystemDatabaseAccessOrg", "EdiUserAccessSystemOr",
                                      "edtSenhaAccessSystemOr"};
const CredenciaisAccess kAccessDestino{"edtSenhaAccessDst", "edtSystemDatabaseAccessDst", "EdiUserAccessSystemDest",
                                       "edtSenhaAccessSystemDest"};

// Firebird and Interbase use the same panel and the same controls, so each side builds that list
// in one function and both rows call it.
QList<CampoPainel> firebirdOrigem()
{
    return {{P::Host, "edtHost"},         {P::Database, "edtDataBase"}, {P::Usuario, "edtUsuario"},
            {P::Senha, "edtSenha"},       {P::CharSet, "cbbCharSet"},   {P::Dialeto, "cbbDialeto"}};
}

QList<CampoPainel> firebirdDestino()
{
    return {{P::Host, "edtServDest"},       {P::Database, "edtDataBaseDest"}, {P::Usuario, "edtUserDest"},
            {P::Senha, "edtSenhaDest"},     {P::CharSet, "cbbCharSetDest"},   {P::Dialeto, "cbbDialetoDest"}};
}

const QList<PainelConexao>& paineisOrigem()
{
    // The order here is the order of the source's kind list (TiposDoLado). A slot is only a
    // position in the section, so a kind may keep an unrelated value in it; MySQL, for example,
    // keeps rxPortMySQLOr in Dialeto. Several kinds share the single version list CbVersaoOrig.
    static const QList<PainelConexao> paineis = {
        {"Firebird", "pnFirebirdOr", firebirdOrigem()},
        {"SQLServer", "pnSQLServOr",
         {{P::Host, "edtEdtSQLServOr"}, {P::Database, "edtSQLServOrBD"}, {P::Usuario, "edtSQLServOrtUser"},
          {P::Senha, "edtSQLServOrPass"}, {P::Marca, "WindowsAutenticOr"}, {P::Versao, "CbVersaoOrig"}}},
        {"Interbase", "pnFirebirdOr", firebirdOrigem()},
        {"Excel", "pnExcel", {{P::Database, "edtExcelFile"}, {P::Versao, "CbVersaoOrig"}}},
        {"Access", "pnAccess", {{P::Database, "edtDataBaseAccess"}, {P::Versao, "CbVersaoOrig"}}, &kAccessOrigem},
        {"ODBC", "pnODBC",
         {{P::Database, "cbbFontesDisponiveis"}, {P::Usuario, "edtUsuarioODBC"}, {P::Senha, "edtSenhaODBC"},
          {P::CharSet, "chkSuporteTransaction"}, {P::Marca, "chkODBCSenhaBranco"}}},
        {"SyBase90", "pnSyBase90",
         {{P::Host, "edServSybase9Or"}, {P::Database, "EdBaseSyBase9Or"}, {P::Usuario, "EdUserSyBase9Or"},
          {P::Senha, "EdSenhaSyBase9Or"}, {P::Marca, "chkSenhaBrancSyBase9Or"}}},
        {"MySQL", "PnMySQL",
         {{P::Host, "EdServMySQLOr"}, {P::Database, "EdtBaseMySQLOr"}, {P::Usuario, "EdtUserMySQLOr"},
          {P::Senha, "EdtSenhaMySQLOr"}, {P::Dialeto, "rxPortMySQLOr"}, {P::Versao, "CbVersaoOrig"}}},
        {"PostgreSQL", "pnPostgreOrigem",
         {{P::Host, "edtServerPostgreOrig"}, {P::Database, "edtBasePostgreOrig"}, {P::Usuario, "edtUserPostgreOrig"},
          {P::Senha, "edtSenhaPostgreOrig"}, {P::Dialeto, "RxPortPostgreOrig"}}},
        {"CSV", "pnCSVOrg", {{P::Database, "edtDirectoryCSVOrg"}}},
        {"Oracle", "pnOracleOrg",
         {{P::Host, "edtServerOraOrg"}, {P::Database, "edtServOraOrg"}, {P::Usuario, "edtUserOraOrg"},
          {P::Senha, "edtPassOraOrg"}, {P::Dialeto, "rxPortOraOrg"}}},
        {"SQLite", "pnSQLiteOrg", {{P::Database, "edtSQLiteFileOrg"}, {P::Senha, "EdtSenhaLiteOrg"}}},
        {"Paradox", "pnParadoxOrg",
         {{P::Database, "edtDirectoryParadoxOrg"}, {P::Usuario, "EdtUserParadoxOrg"}, {P::Senha, "edtSenhaParadoxOrg"},
          {P::Marca, "chkParadoxSenhaBranco"}, {P::Versao, "CbVersaoOrig"}}},
    };
    return paineis;
}

const QList<PainelConexao>& paineisDestino()
{
    // The destination offers fewer kinds, in its own order: Excel, SyBase90 and Paradox appear
    // only in the source table.
    static const QList<PainelConexao> paineis = {
        {"Firebird", "PnFirebird", firebirdDestino()},
        {"SQLServer", "PnSQLServer",
         {{P::Host, "edtEdtSQLServDest"}, {P::Database, "edtSQLServDestBD"}, {P::Usuario, "edtSQLServDestUser"},
          {P::Senha, "edtSQLServDestPass"}, {P::Marca, "WindowsAutentic"}, {P::Versao, "CbVersaoDest"}}},
        {"Interbase", "PnFirebird", firebirdDestino()},
        {"MySQL", "PnMySQLDs",
         {{P::Host, "EdServMySQLDs"}, {P::Database, "EdtBaseMySQLDs"}, {P::Usuario, "EdtUserMySQLDs"},
          {P::Senha, "EdtSenhaMySQLDs"}, {P::Dialeto, "rxPortMySQLDs"}, {P::Versao, "CbVersaoDest"}}},
        {"PostgreSQL", "pnPostgreSQLDest",
         {{P::Host, "edtServerPostgreDest"}, {P::Database, "edtBasePostgreDest"}, {P::Usuario, "edtUserPostgreDest"},
          {P::Senha, "edtSenhaPostgreDest"}, {P::Dialeto, "RxPortPostgreDest"}}},
        {"Oracle", "PnOracleDest",
         {{P::Host, "edtServerOraDest"}, {P::Database, "edtServOraDest"}, {P::Usuario, "edtUserOraDest"},
          {P::Senha, "edtPassOraDest"}, {P::Dialeto, "rxPortOraDest"}}},
        {"Access", "pnAccessDest", {{P::Database, "edtDataBaseAccessDest"}, {P::Versao, "CbVersaoDest"}},
         &kAccessDestino},
        {"SQLite", "pnSQLiteDest", {{P::Database, "edtSQLiteFileDest"}, {P::Senha, "EdtSenhaLiteDest"}}},
        {"CSV", "pnCSVDest",
         {{P::Database, "edtDirectoryCSVDest"}, {P::Dialeto, "edtDeliminatadorDest"}, {P::Marca, "chkExpCampoSQLArq"}}},
        {"ODBC", "pnOBDCDest",
         {{P::Database, "cbbFontesDisponiveisDest"}, {P::Usuario, "edtUsuarioODBCDest"}, {P::Senha, "edtSenhaODBCDest"},
          {P::CharSet, "chkSuporteTransactionDest"}, {P::Marca, "chkODBCSenhaBrancoDest"}}},
    };
    return paineis;
}

// Uses the same "True"/"False" spelling that LerSecaoConexao compares against when it reads the
// flag back.
QString flagTexto(bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

QStringList TiposDoLado(TTypeConnection lado)
{
    QStringList tipos;
    // The list follows the table order, so a kind list's index matches the row order of
    // PaineisDoLado.
    for (const PainelConexao& p : PaineisDoLado(lado))
        tipos << QLatin1String(p.tipo);
    return tipos;
}

const QList<PainelConexao>& PaineisDoLado(TTypeConnection lado)
{
    // Any side other than tcDestino gets the source table.
    return lado == TTypeConnection::tcDestino ? paineisDestino() : paineisOrigem();
}

const PainelConexao* PainelDoTipo(TTypeConnection lado, const QString& tipo)
{
    // The first row that matches wins. The comparison is exact and case-sensitive, so "firebird"
    // finds no panel.
    for (const PainelConexao& p : PaineisDoLado(lado))
        if (tipo == QLatin1String(p.tipo))
            return &p;
    return nullptr;
}

const PainelConexao* PainelParaCarregar(TTypeConnection lado, const QString& driverName)
{
    // left(6) compares the first six characters, so any saved source name starting with "SyBase"
    // fills the SyBase90 panel. On the destination, which has no such panel, the name is looked up
    // as it stands.
    if (lado != TTypeConnection::tcDestino && driverName.left(6) == QLatin1String("SyBase"))
        return PainelDoTipo(lado, QStringLiteral("SyBase90"));
    return PainelDoTipo(lado, driverName);
}

QStringList VersoesDoTipo(const QString& tipo)
{
    // Only these five exact kind names have versions; any other name, including a different letter
    // case, gives an empty list.
    if (tipo == QLatin1String("SQLServer"))
        return {QStringLiteral("2008"), QStringLiteral("2012"), QStringLiteral("2014")};
    if (tipo == QLatin1String("Excel"))
        return {QStringLiteral("XLS"), QStringLiteral("XLSX")};
    if (tipo == QLatin1String("Access"))
        return {QStringLiteral("MDB"), QStringLiteral("ACCDB")};
    if (tipo == QLatin1String("MySQL"))
        return {QStringLiteral("4"), QStringLiteral("5")};
    if (tipo == QLatin1String("Paradox"))
        return {QStringLiteral("3.x"), QStringLiteral("4.x"), QStringLiteral("5.x")};
    return {};
}

const char* ListaVersoes(TTypeConnection lado) { return lado == TTypeConnection::tcDestino ? "CbVersaoDest" : "CbVersaoOrig"; }

ArgumentosConexao LerSecaoConexao(const ConfigFile& config, const QString& secao)
{
    // The section's value is one string with its lines joined by CRLF. value(i) gives an empty
    // string for a missing line, so a short or absent section leaves the later members empty. For
    // example, a value of three lines fills only the kind, the server and the database.
    const QStringList l = config.GetIni(secao).split(QStringLiteral("\r\n"));
    ArgumentosConexao a;
    a._ATipoConexao = l.value(0);
    a._ANomeServ = l.value(1);
    a._ACaminhoNomeBase = l.value(2);
    // The user and password are trimmed before they are unscrambled.
    a._AUsuario = DecodificarTexto(l.value(3).trimmed());
    a._ASenha = DecodificarTexto(l.value(4).trimmed());
    a._ACharSet = l.value(5);
    a._ADialeto = l.value(6);
    // Only the exact text "True", after trimming, sets the flag; "true" or "1" leave it false.
    a._AWinAutentic = l.value(7).trimmed() == QLatin1String("True");
    a._ADriverVersao = l.value(8);
    return a;
}

void GravarSecaoConexao(const ConfigFile& config, const QString& secao, const ArgumentosConexao& a)
{
    // The values are written in the same nine-value order that LerSecaoConexao reads.
    config.SetIni(secao, a._ATipoConexao, a._ANomeServ, a._ACaminhoNomeBase, a._AUsuario, a._ASenha, a._ACharSet,
                  a._ADialeto, flagTexto(a._AWinAutentic), a._ADriverVersao);
}

QString SecaoDoLado(TTypeConnection lado, int conversaoId)
{
    // Any side other than tcDestino maps to the source section.
    return lado == TTypeConnection::tcDestino ? SecaoDestino(conversaoId) : SecaoOrigem(conversaoId);
}
