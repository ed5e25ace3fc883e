/*
 * Builds CenarioDepara's databases and project, and lets tests add a value mapping, read back what
 * the knowledge base saved, run the link's conversion and read the target rows. The constructor
 * does nothing when either base is unavailable. Otherwise it creates and fills the tables on both
 * sides, creates the project and its CLIENTES link, and builds the field mapping from the real
 * tables. It then connects the data module, opens both sides and points the run context at the
 * project. The destructor closes the sides under the same availability check. The later methods
 * all use the project and link ids that the constructor stores in projeto and tabela.
 */
#include "tests/support/value_mapping_project.h"

#include "common/config/settings_store.h"
#include "common/runtime/thread_registry.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/connection/module_connections.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "engine/run/conversion_thread.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

QString tipoTexto(BaseReal base, int tamanho)
{
    return QStringLiteral("VARCHAR(%1)").arg(tamanho);
}

}  // namespace

CenarioDepara::CenarioDepara(BaseReal origem, BaseReal destino) : origem_(origem), destino_(destino)
{
    // On this early return projeto and tabela stay 0 and no table exists; callers can tell from
    // disponivel().
    if (!disponivel())
        return;
    // %2 appears twice, so ESTADO and CIDADE both take the single 40-character type passed as the
    // second argument.
    origem_.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME %1, ESTADO %2, "
                                     "CIDADE %2)")
                          .arg(tipoTexto(origem, 60), tipoTexto(origem, 40))});
    // Ids 1 and 3 differ only in the case of "São Paulo", 4 and 8 repeat "Rio de Janeiro", 5 has a
    // NULL state and 6 an empty one, so the mapping meets repeated keys, a case-only variant and
    // both kinds of missing key.
    const struct {
        int id;
        const char* nome;
        const char* estado;   // null: NULL
        const char* cidade;
    } clientes[] = {
        {1, "Ana", "São Paulo", "Santos"},        {2, "Bia", "São Paulo", "Campinas"},
        {3, "Caio", "são paulo", "Santos"},       {4, "Davi", "Rio de Janeiro", "Niterói"},
        {5, "Eva", nullptr, "Recife"},            {6, "Fábio", "", "Natal"},
        {7, "Gil", "Paraná", "Curitiba"},         {8, "Hugo", "Rio de Janeiro", "Niterói"},
    };
    for (const auto& c : clientes) {
        // A null pointer becomes bare SQL NULL, while "" becomes '' in quotes, so row 5 stores
        // NULL and row 6 stores an empty text.
        const QString estado = c.estado ? QStringLiteral("'%1'").arg(QString::fromUtf8(c.estado)) : QStringLiteral("NULL");
        origem_.executar({QStringLiteral("INSERT INTO CLIENTES (ID, NOME, ESTADO, CIDADE) VALUES (%1, '%2', %3, '%4')")
                              .arg(c.id)
                              .arg(QString::fromUtf8(c.nome), estado, QString::fromUtf8(c.cidade))});
    }
    // ESTADOS holds "São Paulo" twice (UF_ID 35 and 99), so a lookup by name finds two candidates;
    // "Bahia" matches no source client.
    destino_.executar({QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME %1, UF_ID INTEGER)")
                           .arg(tipoTexto(destino, 60)),
                       QStringLiteral("CREATE TABLE ESTADOS (NOME %1, UF_ID INTEGER, SIGLA %2)")
                           .arg(tipoTexto(destino, 40), tipoTexto(destino, 2)),
                       QStringLiteral("CREATE TABLE LOCAIS (CIDADE %1, ESTADO %1, UF_ID INTEGER)").arg(tipoTexto(destino, 40))});
    // Each literal is a complete VALUES list, placed into the INSERT as it stands.
    for (const char* linha : {"'São Paulo', 35, 'SP'", "'Rio de Janeiro', 33, 'RJ'", "'São Paulo', 99, 'XX'",
                              "'Paraná', 41, 'PR'", "'Bahia', 29, 'BA'"})
        destino_.executar({QStringLiteral("INSERT INTO ESTADOS (NOME, UF_ID, SIGLA) VALUES (%1)").arg(QString::fromUtf8(linha))});
    for (const char* linha : {"'Santos', 'São Paulo', 3501", "'Niterói', 'Rio de Janeiro', 3301",
                              "'Campinas', 'São Paulo', 3502"})
        destino_.executar({QStringLiteral("INSERT INTO LOCAIS (CIDADE, ESTADO, UF_ID) VALUES (%1)").arg(QString::fromUtf8(linha))});

    // incluirTabela returns the link id; it is kept in tabela and used as the filter by
    // padraoDoCampo, converteDoCampo and executarConversao.
    projeto = kb.criarProjeto(QStringLiteral("Projeto De/Para"));
    TabelaDeTeste ligacao;
    ligacao.destino = QStringLiteral("CLIENTES");
    ligacao.origem = QStringLiteral("CLIENTES");
    tabela = kb.incluirTabela(projeto, ligacao);
    // The catalog environment reads its settings from the knowledge base connection.
    AmbienteCatalogo catalogo(ui());
    catalogo.configuracao = LeitorConfiguracaoBase(kb.conexao(), ui());
    DbConnection* o = &origem_.conexao();
    DbConnection* d = &destino_.conexao();
    // A Zeos connection goes in the later pair of connection parameters with null in the earlier
    // pair, and any other layer goes the other way round, so each side reaches
    // AtualizarCamposConversao through exactly one parameter.
    const bool zo = o->layer() == Layer::Zeos;
    const bool zd = d->layer() == Layer::Zeos;
    AtualizarCamposConversao(tabela, QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), tipoDestino(), tipoOrigem(),
                             true, zo ? nullptr : o, zd ? nullptr : d, kb.conexao(), false, true, zo ? o : nullptr,
                             zd ? d : nullptr, catalogo);

    // A failed connection throws, so the test stops before any step runs without a knowledge base.
    if (!conectarBaseConhecimento(t.dm, kb.arquivo()))
        throw std::runtime_error("knowledge base not connected");
    abrirLados();
    // Copies go into plain locals, which the lambda below captures by reference.
    const int id = projeto;
    const QString tipoO = tipoOrigem();
    const QString tipoD = tipoDestino();
    // The run context gets the project id and both base types, the same values that
    // executarConversao passes to the engine.
    t.dm.contexto().alterar([&](ContextoExecucao& c) {
        c.ConversaoAtualId = id;
        c.TipoBaseOrigem = tipoO;
        c.TipoBaseDestino = tipoD;
    });
}

CenarioDepara::~CenarioDepara()
{
    // This mirrors the constructor's early return, so nothing that was never opened gets closed.
    if (disponivel())
        fecharLados();
}

void CenarioDepara::abrirLados()
{
    // The boolean picks the side: true for the source and false for the target, the same pairing
    // that fecharLados uses.
    ConexaoDoModulo(t.dm, origem_.conexao().layer(), true).open(origem_.conexao().settings());
    ConexaoDoModulo(t.dm, destino_.conexao().layer(), false).open(destino_.conexao().settings());
}

void CenarioDepara::fecharLados()
{
    ConexaoDoModulo(t.dm, origem_.conexao().layer(), true).close();
    ConexaoDoModulo(t.dm, destino_.conexao().layer(), false).close();
}

int CenarioDepara::incluirDepara(const QMap<QString, QVariant>& valores)
{
    // These are the defaults of a mapping row. QMap::insert(map) overwrites keys that already
    // exist, so valores = {{"VESK_FROMTO_SETTINGS_TP_S_FIND", 1}} changes only that column and
    // keeps the rest.
    QMap<QString, QVariant> linha{{QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("Estados")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TABLE_T"), QStringLiteral("CLIENTES")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), QStringLiteral("UF_ID")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TP_T_ST"), 1},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"), QStringLiteral("ESTADO")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TP_S_FIND"), 2},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"),
                                   QStringLiteral("SELECT NOME, UF_ID, SIGLA FROM ESTADOS")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_GT"), QStringLiteral("UF_ID")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"), QStringLiteral("NOME")}};
    linha.insert(valores);
    return kb.incluirDepara(projeto, tabela, linha);
}

QVariant CenarioDepara::caminhoDepara(int id)
{
    // The mapping is found by its id, and the value is returned unconverted, so a null path stays
    // distinct from an empty one.
    return kb.valor(QStringLiteral("SELECT VESK_FROMTO_SETTINGS_PATHFILE FROM VESK_FROMTO_SETTINGS "
                                   "WHERE VESK_FROMTO_SETTINGS_ID = ?"),
                    {id});
}

QVariant CenarioDepara::padraoDoCampo(const QString& campo)
{
    // The target field name is upper-cased on both sides, so "uf_id" matches UF_ID; the link id
    // limits the search to this scenario's field mapping.
    return kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_CAMPO_DEFAULT FROM VESK_CONVERSAO_CAMPOS "
                                   "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = ?"),
                    {tabela, campo.toUpper()});
}

QString CenarioDepara::converteDoCampo(const QString& campo)
{
    // The text is trimmed, so trailing blanks from the column do not take part in comparisons.
    return kb.valor(QStringLiteral("SELECT VESK_CONVERSAO_CONVERTE FROM VESK_CONVERSAO_CAMPOS "
                                   "WHERE VESK_CONVERSAO_TABELAS_ID = ? AND UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = ?"),
                    {tabela, campo.toUpper()})
        .toString()
        .trimmed();
}

QStringList CenarioDepara::executarConversao()
{
    // One run of the selected table, which aborts on script errors with at most 10 errors and
    // commits every 100 records.
    CamposExecutarScript c;
    c.TipoExecucao = 1;
    c.AbortScriptErros = true;
    c.NumMaxErros = 10;
    c.CommitarCadaRegt = 100;
    c.TpBaseOrg = tipoOrigem();
    c.TpBaseDest = tipoDestino();
    c.ConversaoId = projeto;
    // The selection has the form "TABLE(id)"; for a link id of 7 it reads "CLIENTES(7)".
    c.TabelasSelecionadas = QStringLiteral("CLIENTES(%1)").arg(tabela);
    c.TipoBaseDestino = tipoDestino();
    // Each copied connection goes to the Zeos field or the custom field according to its layer,
    // the same split the constructor uses.
    const CopiaConexao copiaOrigem = CopiarConexao(origem_.conexao());
    const CopiaConexao copiaDestino = CopiarConexao(destino_.conexao());
    (copiaOrigem.layer == Layer::Zeos ? c.ZConnectOrig : c.CustomConectOrg) = copiaOrigem;
    (copiaDestino.layer == Layer::Zeos ? c.ZConnectDest : c.CustomConectDest) = copiaDestino;
    c.CustomConectVesk = CopiarConexao(kb.conexao());
    // The log is shared with the thread, so its lines can still be read here after the thread has
    // ended.
    auto log = std::make_shared<MemoLista>();
    c.controles.MemLogs = log;
    RegistroThreads registro;
    auto thread = TExecutarScript::criar(c, registro, ui());
    thread->iniciar();
    // Waits up to 300000 ms (five minutes); a timeout throws instead of returning a partial log.
    if (!thread->aguardarTermino(300000))
        throw std::runtime_error("the run did not end");
    return log->linhas();
}

QStringList CenarioDepara::linhasDestino()
{
    QStringList r;
    // Reads through the target base's own connection, not the data module's.
    QSqlQuery q(destino_.conexao().database());
    if (!q.exec(QStringLiteral("SELECT ID, NOME, UF_ID FROM CLIENTES ORDER BY ID")))
        throw std::runtime_error("cannot read the target");
    while (q.next()) {
        QStringList valores;
        // Each of the three columns becomes trimmed text, with a null written as NULL; a row with
        // ID 5, NOME Eva and no UF_ID reads "5|Eva|NULL".
        for (int i = 0; i < 3; ++i)
            valores << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString().trimmed());
        r << valores.join(QLatin1Char('|'));
    }
    return r;
}
