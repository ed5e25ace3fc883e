/*
 * Implements the gate steps over the data module's single knowledge-base connection, which each
 * step reads or closes. Connecting opens it through ConectarBase, then AbrirBaseConhecimento
 * checks the marker table and the version, closing the connection on each refusal after it opened.
 * Later steps upgrade the schema, explain missing steps, seed settings and read the run-context
 * keys. Reading the keys and disconnecting both sign the user out through the run context, and
 * creation asks about the character set first.
 */
#include "desktop/admin/kb_gate.h"

#include "common/config/config_file.h"
#include "common/config/program_paths.h"
#include "common/config/scrambler.h"
#include "common/config/settings_store.h"
#include "common/config/support_contacts.h"
#include "common/kb/kb_creation.h"
#include "common/kb/kb_upgrade.h"
#include "common/kb/kb_utf8_steps.h"
#include "common/repository/project_repository_schedules.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/users/permissoes_usuario.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/catalog/catalog_firebird_table.h"

#include <QDir>

namespace {
const QString kFirebird = QStringLiteral("Firebird");
const QString kChaveSenhaPadrao = QStringLiteral("SenhaPadraoAdministrador");
const QString kNomePrograma = QStringLiteral("Ostravelt");
constexpr const char* kSenhaPadraoEmbutida = "quillbarn";
// One constant feeds both the UTF8 warning text and the creation call, so the limit the user is
// told about matches the page size actually used.
constexpr int kTamanhoPaginaNovaBase = 8192;

// testar is passed through to ConectarBase; TestarBaseConhecimento sets it, AbrirBaseConhecimento
// does not.
bool conectar(TDMOstravelt& dm, const CamposBaseConhecimento& c, bool testar)
{
    return dm.ConectarBase(kFirebird, c.host, c.database, c.usuario, c.senha, c.charSet, c.dialeto,
                           &dm.SQLConectionBaseOstravelt(), testar, false, QString(), nullptr, nullptr);
}
}  // namespace

QString MensagemNaoEhBaseConhecimento()
{
    return QStringLiteral("Atenção a Base de dados Informada não pertence ao Ostravelt Data. \r\n"
                          "Caso ainda não tenha criado a base de conhecimento do Ostravelt clique sobre o Botão "
                          "Criar.\r\nMas antes de Clicar sobre o Botão Criar Certifique-se que o Caminho do Banco "
                          "de Dados não esteja preenchido.\r\nDuvidas entre em contato com: ")
           + QString::fromLatin1(kEmailSuporte);
}

QString CaminhoBaseConhecimento(const CamposBaseConhecimento& campos)
{
    const QString host = campos.host.trimmed();
    const QString base = campos.database.trimmed();
    // Both parts are trimmed first: host " srv " with database " /d/x.gdb " gives "srv:/d/x.gdb",
    // and a blank host gives the path alone.
    return host.isEmpty() ? base : host + QLatin1Char(':') + base;
}

bool TestarBaseConhecimento(TDMOstravelt& dm, const CamposBaseConhecimento& campos)
{
    if (!conectar(dm, campos, true))
        return false;
    dm.ui().mostrarInformacao(QStringLiteral("Teste Realizado Com Sucesso."));
    // The connection is saved only after a successful test.
    GravarConexaoBase(dm, campos);
    return true;
}

bool EhBaseConhecimento(DbConnection& conexao)
{
    return ExisteTabelaFirebird(conexao, QString::fromLatin1(kTabelaMarcadoraBase));
}

AberturaBase AbrirBaseConhecimento(TDMOstravelt& dm, const CamposBaseConhecimento& campos)
{
    if (!conectar(dm, campos, false))
        return AberturaBase::Falhou;
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    bool ehBase = false;
    // Each check closes the connection before rethrowing, so a thrown error never leaves a
    // half-checked base open.
    try {
        ehBase = EhBaseConhecimento(kb);
    } catch (...) {
        kb.close();
        throw;
    }
    if (!ehBase) {
        kb.close();
        dm.ui().mostrarAviso(MensagemNaoEhBaseConhecimento());
        return AberturaBase::NaoEhBase;
    }
    // The marker is checked before the version read, because the version situation is read only
    // from a base known to be a knowledge base.
    int maisNova = 0;
    try {
        maisNova = LerSituacaoVersaoBase(kb).maisNova;
    } catch (...) {
        kb.close();
        throw;
    }
    if (maisNova > 0) {
        kb.close();
        dm.ui().mostrarAviso(MensagemBaseMaisNova(maisNova, kNomePrograma));
        return AberturaBase::MaisNova;
    }
    // Only this outcome leaves the connection open.
    return AberturaBase::Aberta;
}

void AtualizarEsquemaBase(TDMOstravelt& dm, ObservadorVersoes& observador)
{
    QStringList buffer;
    // The text buffer is local and dropped; the observer receives the applied steps.
    AtualizarBaseConhecimento(buffer, {dm.SQLConectionBaseOstravelt(), dm.ui(), observador});
}

QString MotivoBaseIncompleta(TDMOstravelt& dm)
{
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    const SituacaoVersaoBase s = LerSituacaoVersaoBase(kb);
    // An empty result means nothing is pending; the character-set analysis is skipped then.
    if (s.pendentes.isEmpty())
        return {};
    const FormatoBase formato = LerFormatoBase(kb);
    if (FalhasDoCharSetUtf8(s.falhas, formato)) {
        // Nothing to correct in this base: say what holds it back and what using it costs.
        const QList<int> numeros = NumerosDasFalhas(s.falhas);
        return QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1: %2\rPara usar esta "
                              "base assim mesmo, conecte novamente e %3 na lista de atualizações mostrada ao conectar.\r"
                              "Usada assim, a base ficará:\r%4")
            .arg(QString::number(VersaoEsquemaPrograma()), CausaFalhasUtf8(numeros, formato.tamanhoPagina),
                 MarcarComoExecutadas(numeros), FaltasBaseUtf8(numeros));
    }
    // The wording follows the failure count: two failures ask to mark "as versões como
    // executadas", one asks for "a versão como executada".
    const bool varias = s.falhas.size() > 1;
    return QStringLiteral("A Base de dados Ostravelt não pôde ser atualizada para a versão %1 (%2). Corrija a causa e "
                          "conecte novamente; para usar a base assim mesmo, marque %3 na lista de atualizações "
                          "mostrada ao conectar.")
        .arg(QString::number(VersaoEsquemaPrograma()), PassoPendenteDescrito(s).simplified(),
             varias ? QStringLiteral("as versões como executadas") : QStringLiteral("a versão como executada"));
}

bool ConfirmarCharSetNovaBase(TDMOstravelt& dm, const QString& charSet)
{
    // Any character set that is not UTF8 is accepted without a question.
    if (!EhCharSetUtf8(charSet))
        return true;
    const QList<int> numeros = NumerosPassosForaDoUtf8();
    return dm.ui().perguntar(
        QStringLiteral("Atenção: %1.\rUma base assim ficará:\r%2\rAo conectar, a base será recusada até que essas "
                       "versões sejam marcadas como executadas na lista de atualizações. O CharSet %3 (o proposto) "
                       "não tem essa limitação.\rDeseja criar a Base de Conhecimento com o CharSet UTF8 assim mesmo?")
            .arg(LimiteUtf8(numeros, kTamanhoPaginaNovaBase), FaltasBaseUtf8(numeros),
                 QLatin1String(kCharSetProposto)));
}

void SemearConfiguracoesBase(TDMOstravelt& dm)
{
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    // Defaults are created only when the settings table has zero rows, so existing settings are
    // never overwritten.
    if (GetQtdRegistros(QStringLiteral("VESK_CONFIGURACAO"), kFirebird, &kb, QString(), false, nullptr) == 0)
        CriarConfiguracoesPadrao(kb, dm.ui());
}

void GravarConexaoBase(TDMOstravelt& dm, const CamposBaseConhecimento& c)
{
    dm.SetIni(secoes_cfg::kBaseOstravelt, kFirebird, c.host, c.database, c.usuario, c.senha, c.charSet, c.dialeto,
              QString(), QString());
}

bool LerChavesBase(TDMOstravelt& dm)
{
    DbConnection& kb = dm.SQLConectionBaseOstravelt();
    // A missing key reads as "N", so user control and the service stay off by default.
    const QString controle = GetConfiguracao(QStringLiteral("ATIVA_CONTROLE_USUARIO"), QStringLiteral("N"), kb, dm.ui());
    const QString servico = GetConfiguracao(QStringLiteral("ATIVAR_SERVICE"), QStringLiteral("N"), kb, dm.ui());
    dm.contexto().alterar([&](ContextoExecucao& c) {
        c.ControleUsuarioAtivo = controle;
        c.ServicoAtivo = servico;
        // The sign-out happens in the same change as the keys, so the context never holds the new
        // keys with the old user.
        c.sairUsuario();
    });
    // Only "S" after trimming turns the login on: " S " does, "s" and "N" do not.
    return controle.trimmed() == QLatin1String("S");
}

bool ExistemAgendamentosHoje(TDMOstravelt& dm) { return ExisteAgendamentoHoje(dm.SQLConectionBaseOstravelt()); }

void DesconectarBaseConhecimento(TDMOstravelt& dm)
{
    // The connection is closed before the project state is emptied.
    dm.SQLConectionBaseOstravelt().close();
    dm.contexto().alterar([](ContextoExecucao& c) {
        c.ConversaoAtualId = 0;
        c.NomeConversaoAtual.clear();
        c.sairUsuario();
    });
}

bool UsuarioPodeAcessarEtapa(TDMOstravelt& dm, int etapa)
{
    // A snapshot copy is read, so the checks below all see the same context.
    const ContextoExecucao c = dm.contexto().snapshot();
    // With control off, or an administrator signed in, no permission query is made.
    if (c.ControleUsuarioAtivo.trimmed() != QLatin1String("S") || c.AdministradorLogado)
        return true;
    // A blank user is refused without querying the base.
    if (c.UsuarioLogado.trimmed().isEmpty())
        return false;
    return PermissaoConcedida(c.UsuarioLogado, tipo_permissao::kEtapa, NomePermissaoEtapa(etapa),
                              dm.SQLConectionBaseOstravelt());
}

QString SenhaPadraoAdministrador(TDMOstravelt& dm)
{
    const QString guardada = dm.config().valor(secoes_cfg::kConfig, kChaveSenhaPadrao).trimmed();
    // A stored value of only spaces counts as absent and the built-in password is used; otherwise
    // the stored value is decoded.
    return guardada.isEmpty() ? QString::fromLatin1(kSenhaPadraoEmbutida) : DecodificarTexto(guardada);
}

CamposBaseConhecimento PropostaNovaBase(TDMOstravelt& dm)
{
    const QString pasta = PastaDados();
    // The folder is created here so the proposed file path can be created in it.
    QDir().mkpath(pasta);
    // The blank host makes the embedded engine open the file, and the same password source is used
    // as for the administrator.
    return {QString(), QDir::toNativeSeparators(QDir(pasta).filePath(QStringLiteral("Ostravelt.GDB"))),
            QStringLiteral("SYSDBA"), SenhaPadraoAdministrador(dm), QString::fromLatin1(kCharSetProposto), QStringLiteral("3")};
}

bool CriarNovaBaseConhecimento(TDMOstravelt& dm, const CamposBaseConhecimento& c)
{
    if (!ConfirmarCharSetNovaBase(dm, c.charSet))
        return false;
    // The page size goes to CriarBaseConhecimento as text ("8192"), and the database string is
    // built like any connection's.
    return CriarBaseConhecimento(CaminhoBaseConhecimento(c), c.usuario, c.senha, QString::number(kTamanhoPaginaNovaBase),
                                 c.charSet, c.dialeto, dm.ui());
}
