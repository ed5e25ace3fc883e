// Records whose statements go out without waiting for each answer (PostgreSQL's pipeline
// mode, MariaDB's groups of statements) against the same run with every record waiting:
// both runs must leave the same log lines, counts and target rows, with records failing at
// the start, in the middle and at the end of batches, with failures around every group of
// statements and every commit, when the error limit ends the table,
// when a stop request does, and when field code reads the target between records.
#include "conversion_fixture.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// The target's spelling of the test tables (PostgreSQL folds names to lower case).
QString nomeNoDestino(BaseReal destino, const QString& nome)
{
    return destino == BaseReal::PostgreSQL ? nome.toLower() : nome;
}

// Thirty source records, which the target takes or refuses like this (batches of ten):
//   1 check violation (start of the first batch)    10 duplicate key (its end)
//   15 a name too long for its column, refused by the run before the target (middle)
//   16 check violation (middle)                     20 duplicate key (end of the second)
//   21 check violation (start of the third)         30 duplicate key (its end)
void prepararItens(ConversaoDeTeste& t, const QString& tabela)
{
    t.origem().executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER, VALOR INTEGER, NOME VARCHAR(40))"),
                         QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < 30) "
                                        "INSERT INTO ITENS SELECT CASE WHEN X IN (10, 20, 30) THEN X - 1 ELSE X END, "
                                        "CASE WHEN X IN (1, 16, 21) THEN -X ELSE X * 10 END, "
                                        "CASE WHEN X = 15 THEN 'nome longo demais' ELSE 'n' || X END FROM S")});
    t.destino().executar({QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, VALOR INTEGER CHECK (VALOR >= 0), "
                                         "NOME VARCHAR(8))")
                              .arg(tabela)});
    t.tabela(tabela, QStringLiteral("ITENS"), 1);
}

// The log without what differs from one run to another: times, the run's number and the
// name of the test's scratch database (in MariaDB's messages).
QStringList semHorasNemThreads(const QStringList& log)
{
    static const QRegularExpression hora(QStringLiteral("\\d{2}/\\d{2}/\\d{4}[ :]\\d{2}:\\d{2}:\\d{2}"));
    static const QRegularExpression thread(QStringLiteral("(Thread ?\\(|THREAD\\()\\d+\\)"));
    static const QRegularExpression banco(QStringLiteral("`t_[0-9a-f]+`"));
    QStringList linhas;
    for (QString l : log)
        linhas << l.replace(hora, QStringLiteral("<hora>"))
                      .replace(thread, QStringLiteral("\\1N)"))
                      .replace(banco, QStringLiteral("`<banco>`"));
    return linhas;
}

// Every row of the table, ordered by its first column.
QList<QStringList> linhasDe(DbConnection& conexao, const QString& tabela)
{
    QSqlQuery q(conexao.database());
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabela)))
        throw std::runtime_error(q.lastError().text().toStdString());
    QList<QStringList> linhas;
    while (q.next()) {
        QStringList linha;
        for (int i = 0; i < q.record().count(); ++i)
            linha << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        linhas << linha;
    }
    return linhas;
}

// On PostgreSQL, which rows were written in one transaction: a plain batch shares one, a
// row behind a savepoint has one of its own. Transactions numbered in order of first use.
QList<int> transacoesDe(DbConnection& conexao, const QString& tabela)
{
    QSqlQuery q(conexao.database());
    if (!q.exec(QStringLiteral("SELECT xmin::text FROM %1 ORDER BY id").arg(tabela)))
        throw std::runtime_error(q.lastError().text().toStdString());
    QStringList vistas;
    QList<int> numeros;
    while (q.next()) {
        const QString x = q.value(0).toString();
        if (!vistas.contains(x))
            vistas << x;
        numeros << static_cast<int>(vistas.indexOf(x));
    }
    return numeros;
}

int contar(const QStringList& log, const QString& inicio)
{
    return static_cast<int>(std::count_if(log.cbegin(), log.cend(), [&](const QString& l) { return l.startsWith(inicio); }));
}

// Where two logs part, with a few lines around it.
QString primeiraDiferenca(const QStringList& esperando, const QStringList& semEsperar)
{
    qsizetype i = 0;
    while (i < esperando.size() && i < semEsperar.size() && esperando[i] == semEsperar[i])
        ++i;
    const qsizetype de = std::max<qsizetype>(0, i - 3);
    return QStringLiteral("line %1, each record waiting:\n%2\nwithout waiting:\n%3")
        .arg(i)
        .arg(esperando.mid(de, 8).join(QLatin1Char('\n')), semEsperar.mid(de, 8).join(QLatin1Char('\n')));
}

// Three thousand source records with failures spread through them, several around each
// group of statements and each commit: every 7th repeats the key of the one before it,
// every 11th has a name too long for its column (refused by the run before the target),
// every 13th breaks the check and every 101st has no key.
constexpr int kRegistrosMisturados = 3000;

void prepararMisturados(ConversaoDeTeste& t, const QString& tabela)
{
    t.origem().executar({QStringLiteral("CREATE TABLE ITENS (ID INTEGER, VALOR INTEGER, NOME VARCHAR(40))"),
                         QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < %1) "
                                        "INSERT INTO ITENS SELECT CASE WHEN X % 101 = 0 THEN NULL "
                                        "WHEN X % 7 = 0 THEN X - 1 ELSE X END, "
                                        "CASE WHEN X % 13 = 0 THEN -X ELSE X END, "
                                        "CASE WHEN X % 11 = 0 THEN 'nome longo demais' ELSE 'n' || X END FROM S")
                             .arg(kRegistrosMisturados)});
    t.destino().executar({QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, VALOR INTEGER CHECK (VALOR >= 0), "
                                         "NOME VARCHAR(8))")
                              .arg(tabela)});
    t.tabela(tabela, QStringLiteral("ITENS"), 1);
}

// The records of prepararMisturados that the target keeps, up to a record.
int gravaveisMisturados(int ate)
{
    std::vector<bool> gravado(kRegistrosMisturados + 1, false);
    int gravados = 0;
    for (int x = 1; x <= ate; ++x) {
        if (x % 11 == 0 || x % 101 == 0 || x % 13 == 0 || (x % 7 == 0 && gravado[x - 1]))
            continue;
        gravado[x] = true;
        ++gravados;
    }
    return gravados;
}

struct Rodada {
    QStringList log;
    QList<QStringList> linhas;
    QList<int> transacoes;
};

using Preparo = void (*)(ConversaoDeTeste&, const QString&);

// One run of the items table with these options, each record waiting for its answer or not.
Rodada rodar(BaseReal destino, OpcoesExecucao o, bool esperar, const QString& ignorar = QString(),
             Preparo preparar = prepararItens)
{
    ConversaoDeTeste t(BaseReal::SQLite, destino);
    const QString tabela = nomeNoDestino(destino, QStringLiteral("ITENS"));
    preparar(t, tabela);
    if (!ignorar.isEmpty())
        t.kb().incluirExcecao(t.projeto(), ignorar);
    o.esperarCadaComando = esperar;
    const ResultadoExecucao r = t.executar(o);
    EXPECT_TRUE(r.terminou);
    Rodada rodada{semHorasNemThreads(r.log), linhasDe(t.destino().conexao(), tabela), {}};
    if (destino == BaseReal::PostgreSQL)
        rodada.transacoes = transacoesDe(t.destino().conexao(), tabela);
    return rodada;
}

// Runs both ways and expects the same logs, rows and (PostgreSQL) transactions.
Rodada compararModos(BaseReal destino, const OpcoesExecucao& o, const QString& ignorar = QString(),
                     Preparo preparar = prepararItens)
{
    const Rodada esperando = rodar(destino, o, true, ignorar, preparar);
    const Rodada semEsperar = rodar(destino, o, false, ignorar, preparar);
    EXPECT_TRUE(semEsperar.log == esperando.log) << primeiraDiferenca(esperando.log, semEsperar.log).toStdString();
    EXPECT_EQ(semEsperar.linhas, esperando.linhas);
    EXPECT_EQ(semEsperar.transacoes, esperando.transacoes);
    return semEsperar;
}

class RegistrosEmVoo : public ::testing::TestWithParam<BaseReal> {
protected:
    void SetUp() override
    {
        BaseDeTeste servidor(GetParam());
        EXIGIR_BASE(servidor);
    }
};

}  // namespace

TEST_P(RegistrosEmVoo, FailuresAtTheStartMiddleAndEndOfBatchesLeaveTheSameLinesCountsAndRows)
{
    struct Caso {
        const char* nome;
        const char* ignorar;   // an ignore-list entry, with ignoring on
        int erros;             // "Erro Ao Executar Script" lines
        const char* ocultas;   // the hidden-exceptions total line
    };
    const Caso casos[] = {
        {"every failure logged", nullptr, 7, "Total de Exceções Geradas Ocultas 0 "},
        {"duplicate keys hidden", "duplicate", 4, "Total de Exceções Geradas Ocultas 3 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        OpcoesExecucao o;
        o.commit = 10;
        o.abortar = false;
        o.maxErros = 100;
        o.mostrarScript = true;
        o.ignorarExcecoes = c.ignorar != nullptr;
        const Rodada r = compararModos(GetParam(), o, c.ignorar ? QString::fromUtf8(c.ignorar) : QString());
        EXPECT_EQ(r.linhas.size(), 23);
        EXPECT_EQ(contar(r.log, QStringLiteral("Erro Ao Executar Script: \r")), c.erros) << r.log.join('\n').toStdString();
        EXPECT_EQ(contar(r.log, QString::fromUtf8(c.ocultas)), 1) << r.log.join('\n').toStdString();
        EXPECT_EQ(contar(r.log, QStringLiteral("Total de Script´s Geradas 30 ")), 1);
    }
}

TEST_P(RegistrosEmVoo, TheErrorLimitEndsTheTableAtTheSameRecord)
{
    // The failures come at records 1, 10, 15, 16, 20, 21 and 30.
    struct Caso {
        int maxErros;
        int ultimoRegistro;   // the record at which the table ends
        int linhas;           // what the committed batches hold
    };
    const Caso casos[] = {{2, 10, 0}, {3, 15, 8}, {5, 20, 8}, {7, 30, 15}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maxErros);
        OpcoesExecucao o;
        o.commit = 10;
        o.abortar = true;
        o.maxErros = c.maxErros;
        o.mostrarScript = true;
        const Rodada r = compararModos(GetParam(), o);
        EXPECT_EQ(contar(r.log, QStringLiteral("INSERT")), c.ultimoRegistro) << r.log.join('\n').toStdString();
        EXPECT_EQ(contar(r.log, QStringLiteral("Operação Abortada Thread (N)")), 1);
        EXPECT_EQ(r.linhas.size(), c.linhas);
    }
}

TEST_P(RegistrosEmVoo, FailuresAroundEveryGroupAndCommitLeaveTheSameLinesCountsAndRows)
{
    OpcoesExecucao o;
    o.commit = 500;
    o.abortar = false;
    o.mostrarScript = true;
    const Rodada r = compararModos(GetParam(), o, QString(), prepararMisturados);
    const int gravaveis = gravaveisMisturados(kRegistrosMisturados);
    EXPECT_EQ(r.linhas.size(), gravaveis);
    EXPECT_EQ(contar(r.log, QStringLiteral("Erro Ao Executar Script: \r")), kRegistrosMisturados - gravaveis);
    EXPECT_EQ(contar(r.log, QStringLiteral("Total de Script´s Geradas %1 ").arg(kRegistrosMisturados)), 1);
    EXPECT_EQ(contar(r.log, QStringLiteral("A conexão com a base de destino foi perdida")), 0);
    EXPECT_EQ(contar(r.log, QStringLiteral("Ocorreu o seguinte Erro")), 0);
}

TEST_P(RegistrosEmVoo, TheErrorLimitInTheMiddleOfAGroupEndsTheTableAtTheSameRecord)
{
    // About one record in three fails: the limit comes in the middle of a group of
    // statements, before the first commit and after it.
    for (const int maxErros : {120, 250}) {
        SCOPED_TRACE(maxErros);
        OpcoesExecucao o;
        o.commit = 500;
        o.abortar = true;
        o.maxErros = maxErros;
        o.mostrarScript = true;
        const Rodada r = compararModos(GetParam(), o, QString(), prepararMisturados);
        // The table ends at the record of the limit's error; the batch it was in is undone.
        const int ultimo = contar(r.log, QStringLiteral("INSERT"));
        EXPECT_EQ(contar(r.log, QStringLiteral("Erro Ao Executar Script: \r")), maxErros);
        EXPECT_EQ(ultimo - gravaveisMisturados(ultimo), maxErros) << "the last record failed";
        EXPECT_EQ(r.linhas.size(), gravaveisMisturados(ultimo / 500 * 500));
        EXPECT_EQ(contar(r.log, QStringLiteral("Operação Abortada Thread (N)")), 1);
    }
}

TEST_P(RegistrosEmVoo, AStopInTheMiddleOfABatchLeavesTheWholeCommittedBatches)
{
    OpcoesExecucao o;
    o.commit = 10;
    o.abortar = false;
    o.maxErros = 100;
    o.pararAposRegistros = 25;   // the stop is asked while record 25's statement is shown
    const Rodada r = compararModos(GetParam(), o);
    EXPECT_EQ(contar(r.log, QStringLiteral("INSERT")), 25);
    EXPECT_EQ(contar(r.log, QStringLiteral("Processo Abortado Conversão Tabela(")), 1);
    // The first two batches, less their five failed records.
    EXPECT_EQ(r.linhas.size(), 15);
}

TEST_P(RegistrosEmVoo, AStopSeenWhileARecordIsInFlightEndsTheTableRightAfterIt)
{
    // With an error limit of one, every record's outcome is read before the next record
    // is made, so the stop comes while record 25 is in flight, and is seen before it is
    // answered: the table ends after record 25's outcome, leaving the first two batches.
    Rodada rodadas[2];
    for (const bool esperar : {true, false}) {
        SCOPED_TRACE(esperar ? "each record waits" : "records in flight");
        ConversaoDeTeste t(BaseReal::SQLite, GetParam());
        const QString tabela = nomeNoDestino(GetParam(), QStringLiteral("NUMEROS"));
        t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER PRIMARY KEY, VALOR INTEGER)"),
                             QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < 40) "
                                            "INSERT INTO NUMEROS SELECT X, X * 10 FROM S")});
        t.destino().executar({QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, VALOR INTEGER)").arg(tabela)});
        t.tabela(tabela, QStringLiteral("NUMEROS"), 1);
        OpcoesExecucao o;
        o.commit = 10;
        o.abortar = true;
        o.maxErros = 1;
        o.pararAposRegistros = 25;
        o.esperarCadaComando = esperar;
        const ResultadoExecucao r = t.executar(o);
        ASSERT_TRUE(r.terminou);
        rodadas[esperar] = {semHorasNemThreads(r.log), linhasDe(t.destino().conexao(), tabela), {}};
    }
    EXPECT_TRUE(rodadas[false].log == rodadas[true].log) << primeiraDiferenca(rodadas[true].log, rodadas[false].log).toStdString();
    EXPECT_EQ(rodadas[false].linhas, rodadas[true].linhas);
    EXPECT_EQ(rodadas[false].linhas.size(), 20);
    EXPECT_EQ(contar(rodadas[false].log, QStringLiteral("Processo Abortado Conversão Tabela(")), 1);
}

TEST_P(RegistrosEmVoo, FieldCodeThatReadsTheTargetSeesEveryEarlierRecord)
{
    for (const bool esperar : {true, false}) {
        SCOPED_TRACE(esperar ? "each record waits" : "records in flight");
        ConversaoDeTeste t(BaseReal::SQLite, GetParam());
        const QString tabela = nomeNoDestino(GetParam(), QStringLiteral("NUMEROS"));
        t.origem().executar({QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER PRIMARY KEY, ANTERIOR INTEGER)"),
                             QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < 25) "
                                            "INSERT INTO NUMEROS SELECT X, X - 1 FROM S")});
        t.destino().executar({QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, ANTERIOR INTEGER)").arg(tabela)});
        const int id = t.tabela(tabela, QStringLiteral("NUMEROS"), 1);
        // 1 when the previous record is already in the target, as this record is made.
        t.kb().executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'S', "
                                       "VESK_CONVERSAO_CAMPOS_CODE = ? WHERE VESK_CONVERSAO_TABELAS_ID = ? AND "
                                       "UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = 'ANTERIOR'"),
                        {QStringLiteral("function fMain(_AValue: Variant): Variant;\nbegin\n"
                                        "  if fGetCompareValue('SELECT COUNT(*) AS n FROM %1 WHERE ID = ' + VarToStr(_AValue), "
                                        "'n', 1, tcDestino, GetIdCurrentConnection) then Result := 1 else Result := 0;\nend;")
                             .arg(tabela),
                         id});
        OpcoesExecucao o;
        o.commit = 10;
        o.abortar = false;
        o.esperarCadaComando = esperar;
        const ResultadoExecucao r = t.executar(o);
        ASSERT_TRUE(r.terminou);
        const QList<QStringList> linhas = linhasDe(t.destino().conexao(), tabela);
        ASSERT_EQ(linhas.size(), 25) << r.textoLog().toStdString();
        EXPECT_EQ(linhas.first(), QStringList({QStringLiteral("1"), QStringLiteral("0")}));
        for (int i = 1; i < linhas.size(); ++i)
            EXPECT_EQ(linhas[i].at(1), QStringLiteral("1")) << "record " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, RegistrosEmVoo, ::testing::Values(BaseReal::PostgreSQL, BaseReal::MariaDB),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });
