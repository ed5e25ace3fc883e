/*
 * Implements the test knowledge base: each constructor copies the model into a folder and opens
 * conexao_ on the copy, and every helper then works through that connection. Bound-value SQL goes
 * through rodar, which prepares, binds positionally and executes, throwing std::runtime_error with
 * the driver's message and the SQL. The dataset helpers share incluirPorDataset, which opens a
 * named dataset, appends a row, applies it and finds the new row's id as the one key that was not
 * there before. Failures surface as exceptions, so a test stops at the step that broke.
 */
#include "tests/support/kb_project.h"

#include "common/kb/kb_dataset_definitions.h"
#include "common/kb/kb_schema.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/test_environment.h"

#include <QSet>
#include <QUuid>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

// Values bind in order to the '?' marks; the query is returned executed so callers can read
// RETURNING or SELECT rows from it.
QSqlQuery rodar(DbConnection& kb, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(kb.database());
    if (!q.prepare(sql))
        throw std::runtime_error(("prepare: " + q.lastError().text() + "\n" + sql).toStdString());
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(("exec: " + q.lastError().text() + "\n" + sql).toStdString());
    return q;
}

}  // namespace

// With id 0 a typed NULL integer is bound so the trigger assigns the id; RETURNING reads back the
// id either way.
int InserirProjetoKb(DbConnection& kb, const QString& nome, int id)
{
    QSqlQuery q = rodar(kb,
                        QStringLiteral("INSERT INTO VESK_CONVERSAO (VESK_CONVERSAO_ID, VESK_CONVERSAO, VESK_BLOQUEADO) "
                                       "VALUES (?, ?, 'N') RETURNING VESK_CONVERSAO_ID"),
                        {id ? QVariant(id) : QVariant(QMetaType::fromType<int>()), nome});
    if (!q.next())
        throw std::runtime_error("no id for the new project");
    return q.value(0).toInt();
}

// The temporary folder holds the copy and is removed with pasta_; throws when it cannot be made.
BaseConhecimentoDeTeste::BaseConhecimentoDeTeste(CharSetBaseTeste charSet)
{
    if (!pasta_.isValid())
        throw std::runtime_error("no temporary folder");
    caminhoPasta_ = pasta_.path();
    // The model is chosen by character set: UTF8 or the default ISO8859_1.
    arquivo_ = charSet == CharSetBaseTeste::Utf8 ? copyOfUtf8KnowledgeBase(caminhoPasta_) : copyOfKnowledgeBase(caminhoPasta_);
    conexao_.open(knowledgeBaseSettings(arquivo_));
}

// The file gets a 128-bit UUID name so that each test has its own file in the shared data folder.
BaseConhecimentoDeTeste::BaseConhecimentoDeTeste(const ServerCoordinates& servidorFirebird)
{
    caminhoPasta_ = firebirdServerDataFolder();
    // Made in the server's folder, so of the server's group: the server opens it as its own account.
    arquivo_ = copyOfKnowledgeBase(caminhoPasta_, QStringLiteral("kb_%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    ConnectionSettings s = knowledgeBaseSettings(arquivo_);
    // Server name and credentials come from the coordinates, so the connection goes through that
    // server.
    s.server = firebirdServerName(servidorFirebird);
    s.user = servidorFirebird.user;
    s.password = servidorFirebird.password;
    conexao_.open(s);
}

// Closes the connection before the members are destroyed, among them pasta_, which removes the
// folder.
BaseConhecimentoDeTeste::~BaseConhecimentoDeTeste() { conexao_.close(); }

const QString& BaseConhecimentoDeTeste::pasta() const { return caminhoPasta_; }

// Parameters choose the rows the dataset opens (e.g. one project's); their keys are kept, the new
// row is filled and applied, and the new id is the first key not seen before: keys {4, 7} before
// and {4, 7, 9} after give 9. Throws for an unknown dataset, an apply error or no new key.
int BaseConhecimentoDeTeste::incluirPorDataset(const QString& nome, const QMap<QString, QVariant>& parametros,
                                               const QMap<QString, QVariant>& valores, const QString& colunaId)
{
    const DefinicaoDatasetKb* definicao = DatasetBaseConhecimento(nome);
    if (!definicao)
        throw std::runtime_error(("unknown dataset " + nome).toStdString());
    KbDataset ds(*definicao);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        ds.setParametro(it.key(), it.value());
    ds.abrir(conexao_);
    QSet<qlonglong> antes;
    for (int i = 0; i < ds.quantidade(); ++i)
        antes.insert(ds.valor(i, colunaId).toLongLong());
    ds.inserir();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        ds.definir(it.key(), it.value());
    const QString erro = ds.aplicar(conexao_);
    if (!erro.isEmpty())
        throw std::runtime_error((nome + ": " + erro).toStdString());
    for (int i = 0; i < ds.quantidade(); ++i) {
        const qlonglong id = ds.valor(i, colunaId).toLongLong();
        if (!antes.contains(id))
            return static_cast<int>(id);
    }
    throw std::runtime_error(("no id for the new row of " + nome).toStdString());
}

// The id is set only when nonzero, so otherwise the trigger assigns it; the parameter limits the
// opened rows to the project.
int BaseConhecimentoDeTeste::incluirTabela(int projeto, const TabelaDeTeste& t)
{
    QMap<QString, QVariant> valores{{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                    {QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO"), t.destino},
                                    {QStringLiteral("VESK_CONVERSAO_TABELA_ORIGEM"), t.origem},
                                    {QStringLiteral("VESK_CONVERSAO_VERIFICADO"), t.verificado},
                                    {QStringLiteral("VESK_CONVERSAO_ORDEM"), t.ordem},
                                    {QStringLiteral("VESK_CONVERSAO_TP_EXEC"), t.modo},
                                    {QStringLiteral("VESK_CONVERSAO_TP_EXEC_CONDICA"), t.condicao}};
    if (t.id)
        valores.insert(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), t.id);
    return incluirPorDataset(QStringLiteral("cdsConvTabelas"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto}}, valores,
                             QStringLiteral("VESK_CONVERSAO_TABELAS_ID"));
}

// Opens the table's field mapping, edits the first row whose target field matches regardless of
// case, posts and applies; throws when no row matches or apply reports an error.
void BaseConhecimentoDeTeste::editarCampo(int tabelaId, const QString& campoDestino,
                                          const QMap<QString, QVariant>& valores)
{
    KbDataset ds(*DatasetBaseConhecimento(QStringLiteral("cdsCampos")));
    ds.setParametro(QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabelaId);
    ds.abrir(conexao_);
    int linha = -1;
    for (int i = 0; i < ds.quantidade() && linha < 0; ++i)
        if (ds.valor(i, QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO")).toString().compare(campoDestino, Qt::CaseInsensitive) == 0)
            linha = i;
    if (linha < 0)
        throw std::runtime_error(("no field " + campoDestino).toStdString());
    ds.editar(linha);
    for (auto it = valores.begin(); it != valores.end(); ++it)
        ds.definir(it.key(), it.value());
    ds.postar();
    const QString erro = ds.aplicar(conexao_);
    if (!erro.isEmpty())
        throw std::runtime_error(("cdsCampos: " + erro).toStdString());
}

// Maximum errors 10, records per save 100 and priority 3 are fixed; the caller gives date, time
// and exec flag.
int BaseConhecimentoDeTeste::incluirAgendamento(int projeto, const QDate& data, const QTime& hora, const QString& exec)
{
    return incluirPorDataset(QStringLiteral("cdsAgendamento"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto}},
                             {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                              {QStringLiteral("VESK_DATA_AGENDAMENTO"), data},
                              {QStringLiteral("VESK_HORA_AGENDAMENTO"), hora},
                              {QStringLiteral("VESK_AGENDAMENTO_EXEC"), exec},
                              {QStringLiteral("VESK_NUM_MAX_ERRO"), 10},
                              {QStringLiteral("VESK_GRAVAR_REGISTRO"), 100},
                              {QStringLiteral("VESK_PRIORIDADE"), 3}},
                             QStringLiteral("VESK_AGENDAMENTO_ID"));
}

int BaseConhecimentoDeTeste::incluirExcecao(int projeto, const QString& mensagem, const QString& ativo)
{
    return incluirPorDataset(QStringLiteral("cdsExcecaoIgnorar"), {{QStringLiteral("VESK_CONVERSAO_ID"), projeto}},
                             {{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                              {QStringLiteral("VESK_EXCEPTION_IGNORE_MESSAGE"), mensagem},
                              {QStringLiteral("VESK_EXCEPTION_IGNORE_ACTIVE"), ativo}},
                             QStringLiteral("VESK_EXCEPTION_IGNORE_ID"));
}

// Defaults for the required columns; QMap::insert of valores then overwrites any same key, so the
// caller's values win.
int BaseConhecimentoDeTeste::incluirDepara(int projeto, int tabela, const QMap<QString, QVariant>& valores)
{
    QMap<QString, QVariant> linha{{QStringLiteral("VESK_CONVERSAO_ID"), projeto},
                                  {QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabela},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_ALIAS"), QStringLiteral("Mapa")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TABLE_T"), QStringLiteral("ESTADOS")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_GT"), QStringLiteral("UF")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TP_T_ST"), 1},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_T_DP"), QStringLiteral("UF")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_TP_S_FIND"), 1},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_SQLFD_S"), QStringLiteral("SELECT UF FROM ESTADOS")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_GT"), QStringLiteral("UF")},
                                  {QStringLiteral("VESK_FROMTO_SETTINGS_FIELD_S_DP"), QStringLiteral("UF")}};
    linha.insert(valores);
    return inserir(QStringLiteral("VESK_FROMTO_SETTINGS"), linha);
}

// QMap iterates its keys in sorted order, so columns and bound values are listed alphabetically
// and stay paired. Tables without a key column return 0; others read the id via RETURNING.
int BaseConhecimentoDeTeste::inserir(const QString& tabela, const QMap<QString, QVariant>& valores)
{
    const TabelaKb* t = TabelaBaseConhecimento(tabela);
    if (!t)
        throw std::runtime_error(("unknown table " + tabela).toStdString());
    QStringList colunas, marcas;
    QVariantList dados;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        colunas << it.key();
        marcas << QStringLiteral("?");
        dados << it.value();
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    if (t->colunaId.isEmpty()) {
        rodar(conexao_, sql, dados);
        return 0;
    }
    QSqlQuery q = rodar(conexao_, sql + QStringLiteral(" RETURNING ") + t->colunaId, dados);
    return q.next() ? q.value(0).toInt() : 0;
}

// Returns only the first column of the first row; further rows are ignored.
QVariant BaseConhecimentoDeTeste::valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = rodar(conexao_, sql, valores);
    return q.next() ? q.value(0) : QVariant();
}

// Each row becomes a list of all its columns, in select order.
QList<QVariantList> BaseConhecimentoDeTeste::linhas(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = rodar(conexao_, sql, valores);
    QList<QVariantList> resultado;
    while (q.next()) {
        QVariantList linha;
        for (int c = 0; c < q.record().count(); ++c)
            linha << q.value(c);
        resultado << linha;
    }
    return resultado;
}

void BaseConhecimentoDeTeste::executar(const QString& sql, const QVariantList& valores) { rodar(conexao_, sql, valores); }
