/*
 * Supplies the pieces the record tests build on: fixed rows and a knowledge base filled row by
 * row. `LinhaFixa` keeps its columns together with a row object that reads each value by index
 * through a callback, so values changed with `definir` show up in that row. `BaseProjetoTeste`
 * opens a copy of the knowledge base in its own temporary folder. Its helpers (project, table,
 * fields, variable, lookup, hook) each turn their arguments into one or more rows through
 * `inserir`, which binds every value as a parameter. `valor` reads single values back for the
 * tests to check.
 */
#include "pipeline_fixture.h"

#include "tests/support/knowledge_base.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

// One field definition per column, with name and type only, in the same order. This way index `i`
// of the row is index `i` of `colunas_`.
TFields camposDe(const QVector<ColunaFixa>& colunas)
{
    TFields campos;
    for (const ColunaFixa& c : colunas) {
        TFieldDef f;
        f.FieldName = c.nome;
        f.DataType = c.tipo;
        campos << f;
    }
    return campos;
}

}  // namespace

// `camposDe` reads the member `colunas_`, not the moved-from argument. This depends on `colunas_`
// being initialized before `linha_`, which C++ does by declaration order. The lambda reads
// `colunas_` at each call, so it always returns the current value.
LinhaFixa::LinhaFixa(QVector<ColunaFixa> colunas)
    : colunas_(std::move(colunas)), linha_(camposDe(colunas_), [this](int i) { return colunas_.at(i).valor; })
{
}

// The first column whose name matches without regard to case is changed; any later duplicate is
// left alone. An unknown name throws `std::runtime_error` naming it.
void LinhaFixa::definir(const QString& nome, const QVariant& valor)
{
    for (ColunaFixa& c : colunas_)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            c.valor = valor;
            return;
        }
    throw std::runtime_error(("no column " + nome).toStdString());
}

// The knowledge base opened is a copy made inside this object's own temporary folder, so writes
// stay local to one test. A folder that could not be created stops construction with
// `std::runtime_error`.
BaseProjetoTeste::BaseProjetoTeste()
{
    if (!pasta_.isValid())
        throw std::runtime_error("no temporary folder");
    kb_.open(knowledgeBaseSettings(copyOfKnowledgeBase(pasta_.path())));
}

BaseProjetoTeste::~BaseProjetoTeste() { kb_.close(); }

// Column names and `?` marks come from the map's keys in key order. The value loop walks the same
// `QMap` in that same order, so each bound value lines up with its column. For example, `{B:2,
// A:1}` gives `INSERT INTO T (A, B) VALUES (?, ?)` bound to 1, 2. Callers pass an empty `QVariant`
// for columns meant to be NULL.
void BaseProjetoTeste::inserir(const QString& tabela, const QMap<QString, QVariant>& valores)
{
    QStringList colunas, marcas;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        colunas << it.key();
        marcas << QStringLiteral("?");
    }
    QSqlQuery q(kb_.database());
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(", "), marcas.join(", "));
    if (!q.prepare(sql))
        throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
}

// Binds `valores` in order to the `?` marks. It returns the first column of the first row, or an
// invalid `QVariant` when there is no row. Prepare and exec errors throw with the SQL and the
// driver's message.
QVariant BaseProjetoTeste::valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(kb_.database());
    if (!q.prepare(sql))
        throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((sql + " -> " + q.lastError().text()).toStdString());
    return q.next() ? q.value(0) : QVariant();
}

// Inserts an unlocked project (`VESK_BLOQUEADO = 'N'`) named "Projeto <id>".
void BaseProjetoTeste::projeto(int id)
{
    inserir(QStringLiteral("VESK_CONVERSAO"), {{"VESK_CONVERSAO_ID", id},
                                               {"VESK_CONVERSAO", QStringLiteral("Projeto %1").arg(id)},
                                               {"VESK_BLOQUEADO", QStringLiteral("N")}});
}

// Source and target get the same table name, and the id doubles as the table's order. An empty
// `condicao` is stored as NULL.
void BaseProjetoTeste::tabela(int id, int projeto, const QString& destino, int modo, const QString& condicao)
{
    inserir(QStringLiteral("VESK_CONVERSAO_TABELAS"),
            {{"VESK_CONVERSAO_TABELAS_ID", id},
             {"VESK_CONVERSAO_ID", projeto},
             {"VESK_CONVERSAO_TABELA_DESTINO", destino},
             {"VESK_CONVERSAO_TABELA_ORIGEM", destino},
             {"VESK_CONVERSAO_ORDEM", id},
             {"VESK_CONVERSAO_TP_EXEC", modo},
             {"VESK_CONVERSAO_TP_EXEC_CONDICA", condicao.isEmpty() ? QVariant() : QVariant(condicao)}});
}

// Inserts the fields in vector order with positions 1, 2, and so on. Conversion is always `S`, and
// the key and match flags are stored as `S`/`N`. Empty origin, code and update condition are
// stored as NULL.
void BaseProjetoTeste::campos(int tabela, const QVector<CampoDeTeste>& campos)
{
    int posicao = 1;
    for (const CampoDeTeste& c : campos) {
        inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                {{"VESK_CONVERSAO_TABELAS_ID", tabela},
                 {"VESK_CONVERSAO_CAMPO_ORIGEM", c.origem.isEmpty() ? QVariant() : QVariant(c.origem)},
                 {"VESK_CONVERSAO_CAMPO_DESTINO", c.destino},
                 {"VESK_CONVERSAO_CONVERTE", QStringLiteral("S")},
                 {"VESK_CONVERSAO_CAMPO_DEST_POSI", posicao++},
                 {"VESK_CONVERSAO_CAMPO_DEFAULT", c.padrao},
                 {"VESK_CONVERSAO_CAMPO_DEST_TPCP", c.tipoNome},
                 {"VESK_CONVERSAO_CAMPO_DEST_ATIN", c.autoIncremento},
                 {"VESK_CONVERSAO_CAMPO_PK", c.chave ? QStringLiteral("S") : QStringLiteral("N")},
                 {"VESK_CONVERSAO_CAMPOS_MATCH", c.match ? QStringLiteral("S") : QStringLiteral("N")},
                 {"VESK_CONVERSAO_CAMPOS_MANTER", c.manter},
                 {"VESK_CONVERSAO_CAMPOS_CODE_ATV", c.codigoAtivo},
                 {"VESK_CONVERSAO_CAMPOS_CODE", c.codigo.isEmpty() ? QVariant() : QVariant(c.codigo)},
                 {"VESK_CONVERSAO_CAMPOS_CONDIUP",
                  c.condicaoUpdate.isEmpty() ? QVariant() : QVariant(c.condicaoUpdate)}});
    }
}

// The variable type column is fixed at 1. A `projeto` of 0 stores NULL instead of a project id.
void BaseProjetoTeste::variavel(int id, const QString& nome, const QString& tipo, const QString& valor, int projeto)
{
    inserir(QStringLiteral("VESK_VARIAVEIS"), {{"VESK_VARIAVEIS_ID", id},
                                               {"VESK_VARIAVEIS_TIPO", 1},
                                               {"VESK_VARIAVEIS_VAR", nome},
                                               {"VESK_VARIAVEIS_TYPE", tipo},
                                               {"VESK_VARIAVEIS_VALOR", valor},
                                               {"VESK_CONVERSAO_ID", projeto == 0 ? QVariant() : QVariant(projeto)}});
}

// Everything but the given arguments is fixed. The target table is `LOOKUP`, the source query is
// `SELECT 1`, `COD` is on both source field lists, and the alias is "Depara <id>". An empty file
// path is stored as NULL.
void BaseProjetoTeste::depara(int id, int projeto, int tabela, const QString& camposDestino, const QString& arquivo,
                              const QString& ativo, const QString& limpar, const QString& comparados)
{
    inserir(QStringLiteral("VESK_FROMTO_SETTINGS"),
            {{"VESK_FROMTO_SETTINGS_ID", id},
             {"VESK_CONVERSAO_ID", projeto},
             {"VESK_FROMTO_SETTINGS_ALIAS", QStringLiteral("Depara %1").arg(id)},
             {"VESK_CONVERSAO_TABELAS_ID", tabela},
             {"VESK_FROMTO_SETTINGS_TABLE_T", QStringLiteral("LOOKUP")},
             {"VESK_FROMTO_SETTINGS_FIELD_T_GT", camposDestino},
             {"VESK_FROMTO_SETTINGS_TP_T_ST", 1},
             {"VESK_FROMTO_SETTINGS_FIELD_T_DP", comparados},
             {"VESK_FROMTO_SETTINGS_TP_S_FIND", 1},
             {"VESK_FROMTO_SETTINGS_SQLFD_S", QStringLiteral("SELECT 1")},
             {"VESK_FROMTO_SETTINGS_FIELD_S_GT", QStringLiteral("COD")},
             {"VESK_FROMTO_SETTINGS_FIELD_S_DP", QStringLiteral("COD")},
             {"VESK_FROMTO_SETTINGS_PATHFILE", arquivo.isEmpty() ? QVariant() : QVariant(arquivo)},
             {"VESK_FROMTO_SETTINGS_ACTIVE", ativo},
             {"VESK_FROMTO_SETTINGS_CL_PATH", limpar}});
}

// `lado` fills the side column and `tipo` the moment. The tests pair side 1 with types 1 and 2 and
// side 2 with types 3 and 4. `umaVez` is the one-shot flag. The script is a `QVariant`, so a hook
// can carry no script at all.
void BaseProjetoTeste::gatilho(int id, int tabela, const QString& nome, int lado, int tipo, int ordem,
                               const QVariant& script, const QString& ativo, const QString& umaVez)
{
    inserir(QStringLiteral("VESK_CONVERSAO_GATILHOS"), {{"VESK_CONVERSAO_GATILHOS_ID", id},
                                                        {"VESK_CONVERSAO_TABELAS_ID", tabela},
                                                        {"VESK_CONVERSAO_GATILHOS_NOME", nome},
                                                        {"VESK_CONVERSAO_GATILHOS_EX_BAS", lado},
                                                        {"VESK_CONVERSAO_GATILHOS_TIPO", tipo},
                                                        {"VESK_CONVERSAO_GATILHOS_ORDEM", ordem},
                                                        {"VESK_CONVERSAO_GATILHOS_SCRIPT", script},
                                                        {"VESK_CONVERSAO_GATILHOS_ATIVO", ativo},
                                                        {"VESK_CONVERSAO_GATILHOS_INPEX", umaVez}});
}
