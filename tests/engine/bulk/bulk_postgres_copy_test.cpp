// Bulk insert into a real PostgreSQL server while the work file is being written: the
// server receives each block of the file as soon as it is written. The file must end as
// the file step alone writes it, and every way a table can fail or be stopped must leave
// the target as it was and log what the run logs for it.
#include "tests/engine/bulk/bulk_fixture.h"

#include "dbaccess/repository/project_repository_source_select.h"
#include "engine/bulk/bulk_csv_file.h"
#include "engine/bulk/bulk_settings.h"
#include "engine/bulk/bulk_table.h"
#include "engine/bulk/bulk_work_files.h"
#include "engine/run/run_logs.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int kLinhas = 20000;   // several blocks of the file

// NUMEROS (ID, VALOR, NOME) with ids 1..n in the source; in the target the same table
// (NOME of a domain of five characters) holding two rows of its own.
void numeros(CargaDeTeste& t, int n)
{
    t.origem().executar({QStringLiteral("CREATE TABLE numeros (ID INTEGER PRIMARY KEY, VALOR INTEGER, NOME VARCHAR(20))"),
                         QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < %1) "
                                        "INSERT INTO numeros SELECT X, X * 10, 'n' || (X % 1000) FROM S")
                             .arg(n)});
    t.destino().executar({QStringLiteral("CREATE DOMAIN curto AS VARCHAR(5)"),
                          QStringLiteral("CREATE TABLE numeros (ID INTEGER PRIMARY KEY, VALOR INTEGER, NOME curto)"),
                          QStringLiteral("INSERT INTO numeros VALUES (900001, 1, 'a'), (900002, 2, 'b')")});
}

QList<QStringList> conteudoDestino(CargaDeTeste& t)
{
    return LinhasDaConsulta(t.destino(), QStringLiteral("SELECT id, valor, nome FROM numeros ORDER BY id"));
}

// The work file of a table as the file step writes it with no copy running, read and
// removed.
QByteArray arquivoSemCopia(CargaDeTeste& t, int tabelaId, const QString& nome)
{
    MemoLista memo;
    LogsConversao logs(&memo, 0);
    const ConfiguracaoBulk c = LerConfiguracaoBulk(t.destino().tipoBase(), t.projeto(), t.kb().conexao(), t.ui());
    const MarcaArquivosBulk marca;
    TabelaBulk b;
    b.nome = nome;
    b.arquivo = BaseArquivosBulk(nome, marca);
    b.tabelaId = tabelaId;
    b.sqlOrigem = GetSQLOrigemTabela(tabelaId, t.kb().conexao(), t.origem().tipoBase());
    b.configuracao = &c;
    b.tipoOrigem = t.origem().tipoBase();
    b.tipoDestino = t.destino().tipoBase();
    b.conversaoId = t.projeto();
    b.threadId = 1;
    b.maxErros = 10;
    b.abortar = true;
    b.origem = &t.origem().conexao();
    b.destino = &t.destino().conexao();
    b.vesk = &t.kb().conexao();
    b.logs = &logs;
    b.ui = &t.ui();
    ExportarCSVBulkInsert(b);
    const QString caminho = ArquivoCSVBulk(c.pastaMapeada, b.arquivo);
    const QByteArray bytes = readFile(caminho);
    QFile::remove(caminho);
    return bytes;
}

// Copies into a table of this test's database that are running now (seen from another
// connection).
int copiasEmCurso(CargaDeTeste& t, const QString& tabela = QStringLiteral("numeros"))
{
    return t.destino()
        .valor(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                              "AND state = 'active' AND query LIKE 'COPY %1 %'")
                   .arg(tabela))
        .toInt();
}

}  // namespace

// Awkward values over several blocks: the file written while the server loads it is,
// byte for byte, the file the file step writes alone, and the server is loading it before
// the file step ends.
TEST(BulkPostgresCopy, FileWrittenWhileLoadingIsTheFileTheFileStepWritesAlone)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    t.origem().executar(
        {QStringLiteral("CREATE TABLE valores (ID INTEGER PRIMARY KEY, TEXTO VARCHAR(60), VALOR NUMERIC(12,2), DATA DATE)"),
         QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < 9000) "
                        "INSERT INTO valores SELECT X, CASE X % 8 WHEN 0 THEN 'a;b' WHEN 1 THEN 'diz \"oi\"' "
                        "WHEN 2 THEN 'linha' || char(13, 10) || 'dois' WHEN 3 THEN 'Conceição ' || char(128512) || ' ' || X "
                        "WHEN 4 THEN '' WHEN 5 THEN NULL WHEN 6 THEN '  espaços  ' ELSE '\\.' END, "
                        "(X * 37 % 100000) / 100.0, date('2000-01-01', '+' || (X % 9000) || ' days') FROM S")});
    t.destino().executar({QStringLiteral("CREATE TABLE valores (id INTEGER PRIMARY KEY, texto VARCHAR(60), "
                                         "valor NUMERIC(12,2), data DATE)")});
    const int id = t.tabela(QStringLiteral("valores"), QStringLiteral("valores"), 1);
    t.configurar(QStringLiteral("BLKINS_REMOV_ARQCSV_POSTGRES"), QStringLiteral("N"));
    const QByteArray sozinho = arquivoSemCopia(t, id, QStringLiteral("valores"));
    ASSERT_GT(sozinho.size(), 4 * 64 * 1024);   // several blocks

    int copiasAoFimDoArquivo = -1;
    const ResultadoCarga r = t.executarBulkCom(QStringLiteral("Total de Registros (9000) Exportados Tabela: valores"),
                                               [&] { copiasAoFimDoArquivo = copiasEmCurso(t, QStringLiteral("valores")); });

    EXPECT_EQ(copiasAoFimDoArquivo, 1) << "the copy runs while the file is written";
    const QByteArray carregado = readFile(r.arquivoTrabalho());
    EXPECT_EQ(carregado.size(), sozinho.size());
    EXPECT_TRUE(carregado == sozinho) << "the files differ";
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM valores")).toInt(), 9000) << r.textoLog().toStdString();
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT texto FROM valores WHERE id IN (1, 2, 3, 4, 5, 6, 7, 8) "
                                                           "ORDER BY id")),
              (QList<QStringList>{{"diz \"oi\""}, {"linha\r\ndois"}, {QStringLiteral("Conceição \U0001F600 3")}, {""}, {"NULL"},
                                  {"espaços"}, {"\\."}, {"a;b"}}));
    EXPECT_FALSE(r.log.contains(QStringLiteral("Tabela (valores) Abortada.")));
}

// A table whose field code runs is loaded from its complete file (the code may query the
// target, which takes no statement while a copy is open).
TEST(BulkPostgresCopy, TableWithFieldCodeLoadsFromItsCompleteFile)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, 300);
    const int id = t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1, 2);
    t.kb().executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'S', "
                                   "VESK_CONVERSAO_CAMPOS_CODE = ? WHERE VESK_CONVERSAO_TABELAS_ID = ? AND "
                                   "UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = 'NOME'"),
                    {QStringLiteral("function fMain(_AValue: Variant): Variant;\nbegin\n"
                                    "  Result := '#' + VarToStr(_AValue);\nend;"),
                     id});
    int copiasAoFimDoArquivo = -1;
    const ResultadoCarga r = t.executarBulkCom(QStringLiteral("Total de Registros (300) Exportados Tabela: numeros"),
                                               [&] { copiasAoFimDoArquivo = copiasEmCurso(t); });
    EXPECT_EQ(copiasAoFimDoArquivo, 0);
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM numeros")).toInt(), 302) << r.textoLog().toStdString();
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT nome FROM numeros WHERE id = 7")).toString(), QStringLiteral("#n7"));
}

// Each way a table can fail or be stopped, early, midway or late in the table (the file
// is sent in blocks of 64 KB, about 5,000 of these rows): the target keeps exactly what
// it held, the lines the run logs for it come once, the lines of the other ways do not
// come at all, and the table's closing line comes once (then the run's, when it ends
// there).
TEST(BulkPostgresCopy, FailuresAndStopsLeaveTheTargetAsItWas)
{
    struct Caso {
        const char* nome;
        QString origem;         // the table's source text
        QString pararEm;        // the run is asked to stop at this line
        int maxErros;
        QStringList linhas;     // each exactly once; %1 the run, %2 the work file
        bool termina;           // the run's closing line comes
        bool soInsercao = false;   // the run's role may only insert (the writer knows no column)
    };
    const QString erroFonte = QStringLiteral(
        "SELECT ID, CASE WHEN ID = %1 THEN abs(-9223372036854775808) ELSE VALOR END AS VALOR, NOME FROM numeros");
    const QStringList cancelada = {QStringLiteral("Processo Cancelado Bulk Insert Tabela(numeros) Thread (%1)"),
                                   QStringLiteral("Arquivo %2 não encontrado ! Thread(%1)")};
    const QStringList recusada = {QStringLiteral("Inserindo Registros Tabela numeros... Thread(%1)"),
                                  QStringLiteral("Ocorreu o Seguinte Erro ao Inserir Registros Tabela numeros... Thread(%1)")};
    const QString linhaRuim = QStringLiteral("SELECT ID, CASE WHEN ID = 10000 THEN 'x' ELSE VALOR END AS VALOR, NOME FROM numeros");
    const Caso casos[] = {
        // A row that cannot be read is reported with the number of the row read before it.
        {"erro da origem no inicio", erroFonte.arg(2), {}, 10,
         QStringList{QStringLiteral("Erro Gerar Linha (1) Tabela(numeros) Thread (%1)")} + cancelada, true},
        {"erro da origem no meio", erroFonte.arg(10000), {}, 10,
         QStringList{QStringLiteral("Erro Gerar Linha (9999) Tabela(numeros) Thread (%1)")} + cancelada, true},
        {"erro da origem no fim", erroFonte.arg(kLinhas), {}, 10,
         QStringList{QStringLiteral("Erro Gerar Linha (") + QString::number(kLinhas - 1)
                     + QStringLiteral(") Tabela(numeros) Thread (%1)")}
             + cancelada,
         true},
        {"linha recusada com abortar", linhaRuim, {}, 1,
         {QStringLiteral("Erro Campo: VALOR"), QStringLiteral("Operação Abortada Thread (%1)"),
          QStringLiteral("Arquivo %2 não encontrado ! Thread(%1)")},
         true},
        {"chave duplicada no meio",
         QStringLiteral("SELECT CASE WHEN ID = 10000 THEN 900001 ELSE ID END AS ID, VALOR, NOME FROM numeros"), {}, 10, recusada,
         true},
        {"valor longo demais no meio",
         QStringLiteral("SELECT ID, VALOR, CASE WHEN ID = 10000 THEN 'abcdefgh' ELSE NOME END AS NOME FROM numeros"), {}, 10,
         recusada, true, true},
        {"parada no meio do arquivo", linhaRuim, QStringLiteral("Mensagem de Erro: "), 10,
         {QStringLiteral("Processo Abortado Bulk Insert Tabela(numeros) Thread (%1)")}, false},
        {"parada entre o arquivo e a carga", QStringLiteral("numeros"),
         QStringLiteral("Total de Registros (%1) Exportados Tabela: numeros").arg(kLinhas), 10,
         {QStringLiteral("Total de Registros (%1) Exportados Tabela: numeros").arg(kLinhas)}, false},
    };
    const QStringList todas = QStringList{QStringLiteral("Processo Cancelado Bulk Insert Tabela(numeros) Thread (%1)"),
                                          QStringLiteral("Arquivo %2 não encontrado ! Thread(%1)"),
                                          QStringLiteral("Operação Abortada Thread (%1)"),
                                          QStringLiteral("Processo Abortado Bulk Insert Tabela(numeros) Thread (%1)")}
                              + recusada;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
        EXIGIR_BASE(t.destino());
        numeros(t, kLinhas);
        const QList<QStringList> antes = conteudoDestino(t);
        t.tabela(QStringLiteral("numeros"), c.origem, 1, 2);   // keep the target's rows and insert
        const QString papel = QStringLiteral("carga_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        const QString banco = t.destino().conexao().settings().database;
        if (c.soInsercao) {
            execOnPostgres(*postgresServer(), banco,
                           {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'senha_carga'").arg(papel),
                            QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(papel),
                            QStringLiteral("GRANT INSERT ON numeros TO %1").arg(papel)});
            t.conectarDestinoComo(papel, QStringLiteral("senha_carga"));
        }

        const ResultadoCarga r = t.executarBulk({}, c.pararEm, c.maxErros, true);

        if (c.soInsercao)
            execOnPostgres(*postgresServer(), banco,
                           {QStringLiteral("REVOKE ALL ON numeros FROM %1").arg(papel),
                            QStringLiteral("REVOKE ALL ON SCHEMA public FROM %1").arg(papel),
                            QStringLiteral("DROP ROLE %1").arg(papel)});
        EXPECT_EQ(conteudoDestino(t), antes) << r.textoLog().toStdString();
        const QString th = QString::number(r.threadId);
        for (const QString& modelo : todas) {
            const QString linha = QString(modelo).replace(QStringLiteral("%1"), th).replace(QStringLiteral("%2"), r.arquivoTrabalho());
            const bool esperada = std::any_of(c.linhas.begin(), c.linhas.end(), [&](const QString& m) { return m == modelo; });
            EXPECT_EQ(r.log.count(linha), esperada ? 1 : 0) << linha.toStdString() << "\n" << r.textoLog().toStdString();
        }
        for (const QString& modelo : c.linhas) {
            const QString linha = QString(modelo).replace(QStringLiteral("%1"), th).replace(QStringLiteral("%2"), r.arquivoTrabalho());
            EXPECT_EQ(r.log.count(linha), 1) << linha.toStdString() << "\n" << r.textoLog().toStdString();
        }
        EXPECT_EQ(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT")), c.termina) << r.textoLog().toStdString();
        EXPECT_EQ(r.log.count(QStringLiteral("Tabela (numeros) Abortada.")), 1) << r.textoLog().toStdString();
        if (!c.termina) {
            EXPECT_EQ(r.log.last(), QStringLiteral("PROCESSO ABORTADO")) << r.textoLog().toStdString();
        }
        EXPECT_TRUE(QDir(t.pastaProjeto()).entryList(QDir::Files).isEmpty());
        // The connection the run used took its statements again after the copy: the run's
        // closing steps ran, and the server holds no copy of it.
        EXPECT_EQ(copiasEmCurso(t), 0);
    }
}

// A target whose trigger sends notices while the copy runs: notices are no refusal. Every
// row arrives and the run ends as a success, the log's counts being the rows.
TEST(BulkPostgresCopy, NoticesOfTheServerDuringTheCopyLoseNoRow)
{
    constexpr int kMuitas = 100000;
    struct Caso {
        const char* nome;
        int cada;          // a notice every so many rows
        QString texto;     // the notice's text
    };
    const Caso casos[] = {
        {"aviso em cada linha", 1, QStringLiteral("NEW.id")},
        {"aviso a cada 10 linhas", 10, QStringLiteral("NEW.id")},
        {"aviso longo em cada linha", 1, QStringLiteral("repeat('aviso longo ', 40) || NEW.id")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
        EXIGIR_BASE(t.destino());
        numeros(t, kMuitas);
        t.destino().executar({QStringLiteral("CREATE FUNCTION avisar() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                             "IF NEW.id % %1 = 0 THEN RAISE NOTICE '%', %2; END IF; RETURN NEW; END $$")
                                  .arg(c.cada)
                                  .arg(c.texto),
                              QStringLiteral("CREATE TRIGGER avisos BEFORE INSERT ON numeros FOR EACH ROW "
                                             "EXECUTE FUNCTION avisar()")});
        t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1, 2);   // keep the target's two rows

        const ResultadoCarga r = t.executarBulk();

        EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM numeros")).toInt(), kMuitas + 2)
            << r.textoLog().toStdString();
        EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM numeros WHERE id BETWEEN 1 AND %1").arg(kMuitas)).toInt(),
                  kMuitas);
        const QString th = QString::number(r.threadId);
        EXPECT_EQ(r.log.count(QStringLiteral("Total de Registros a Serem Inseridos %1 para Tabela: numeros Thread (%2)")
                                  .arg(kMuitas)
                                  .arg(th)),
                  1)
            << r.textoLog().toStdString();
        EXPECT_EQ(r.log.count(QStringLiteral("Total de Registros (%1) Exportados Tabela: numeros").arg(kMuitas)), 1)
            << r.textoLog().toStdString();
        EXPECT_EQ(r.log.count(QStringLiteral("Tabela (numeros) Abortada.")), 0);
        EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT"))) << r.textoLog().toStdString();
        EXPECT_EQ(copiasEmCurso(t), 0);
    }
}

// A refusal of the server in the middle of the table is known when the copy ends: the
// work file is the whole table (never a part of it under the table's name), and the load
// reports the server's reason with the run's possible causes.
TEST(BulkPostgresCopy, ACopyRefusedMidwayKeepsTheWholeFileAndTheTargetAsItWas)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, kLinhas);
    const QList<QStringList> antes = conteudoDestino(t);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("SELECT CASE WHEN ID = 10000 THEN 900001 ELSE ID END AS ID, VALOR, NOME "
                                                       "FROM numeros"),
             1, 2);
    t.configurar(QStringLiteral("BLKINS_REMOV_ARQCSV_POSTGRES"), QStringLiteral("N"));

    const ResultadoCarga r = t.executarBulk();

    EXPECT_EQ(conteudoDestino(t), antes) << r.textoLog().toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("Total de Registros (%1) Exportados Tabela: numeros").arg(kLinhas)), 1)
        << r.textoLog().toStdString();
    EXPECT_EQ(readFile(r.arquivoTrabalho()).count("\r\n"), kLinhas);
    const qsizetype erro =
        r.log.indexOf(QStringLiteral("Ocorreu o Seguinte Erro ao Inserir Registros Tabela numeros... Thread(%1)").arg(r.threadId));
    ASSERT_GE(erro, 0) << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.value(erro + 1).startsWith(QStringLiteral("Erro: "))) << r.log.value(erro + 1).toStdString();
    EXPECT_TRUE(r.log.value(erro + 1).contains(QStringLiteral("numeros_pkey"))) << r.log.value(erro + 1).toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("Possíveis Causas.")), 1);
    EXPECT_FALSE(r.textoLog().contains(QStringLiteral("Arquivo Parcial")));
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT"))) << r.textoLog().toStdString();
    EXPECT_EQ(copiasEmCurso(t), 0);
}

// The server ends the run's connection while the file is being sent: the file step says
// that the copy stopped and removes its partial file (also with the delete option off),
// the load names the lost target instead of the file's possible causes, and the run ends
// there, told as a lost connection. The target keeps exactly its rows.
TEST(BulkPostgresCopy, ATargetLostMidCopyIsNamedAsSuchAndItsPartialFileRemoved)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, kLinhas);
    const QList<QStringList> antes = conteudoDestino(t);
    // Row 3000 cannot be written: its log lines come while the file is being written.
    t.tabela(QStringLiteral("numeros"),
             QStringLiteral("SELECT ID, CASE WHEN ID = 3000 THEN 'x' ELSE VALOR END AS VALOR, NOME FROM numeros"), 1, 2);
    t.configurar(QStringLiteral("BLKINS_REMOV_ARQCSV_POSTGRES"), QStringLiteral("N"));
    const QString banco = t.destino().conexao().settings().database;
    const qlonglong minha = t.destino().valor(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

    const ResultadoCarga r = t.executarBulkCom(QStringLiteral("Mensagem de Erro: "), [&] {
        execOnPostgres(*postgresServer(), banco,
                       {QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = "
                                       "current_database() AND pid <> pg_backend_pid() AND pid <> %1")
                            .arg(minha)});
    });

    const QString log = r.textoLog();
    const QString th = QString::number(r.threadId);
    EXPECT_EQ(conteudoDestino(t), antes) << log.toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("Cópia Interrompida pela Base de Destino Tabela(numeros) Thread (%1)").arg(th)), 1)
        << log.toStdString();
    const QString parcial = QStringLiteral("Arquivo Parcial com (");
    const auto linhaParcial = std::find_if(r.log.cbegin(), r.log.cend(), [&](const QString& l) { return l.startsWith(parcial); });
    ASSERT_NE(linhaParcial, r.log.cend()) << log.toStdString();
    EXPECT_TRUE(linhaParcial->endsWith(QStringLiteral(") Registros Removido: ") + r.arquivoTrabalho()))
        << linhaParcial->toStdString();
    const int escritos = linhaParcial->mid(parcial.size()).section(QLatin1Char(')'), 0, 0).toInt();
    EXPECT_GE(escritos, 2999);
    EXPECT_LT(escritos, kLinhas - 1);
    EXPECT_EQ(log.count(QStringLiteral("Total de Registros (")), 0) << log.toStdString();
    EXPECT_TRUE(QDir(t.pastaProjeto()).entryList(QDir::Files).isEmpty()) << "no partial file under the table's name";

    const QString perda = QStringLiteral("A conexão com a base de destino foi perdida: ");
    EXPECT_EQ(std::count_if(r.log.cbegin(), r.log.cend(), [&](const QString& l) { return l.startsWith(perda); }), 1)
        << log.toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("Carga da Tabela numeros Desfeita: Nenhum Registro Gravado. Thread (%1)").arg(th)), 1);
    EXPECT_EQ(r.log.count(QStringLiteral("Possíveis Causas.")), 0) << log.toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("Tabela (numeros) Abortada.")), 1);
    EXPECT_EQ(r.log.last(), QStringLiteral("PROCESSO ABORTADO")) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("TÉRMINO PROCESSO BULK INSERT")));
    // The frame and the status line are told of a lost connection, not of a plain failure.
    ASSERT_TRUE(r.desfecho.has_value());
    EXPECT_EQ(r.desfecho->fim, FimExecucao::ConexaoPerdida);
}

// A copy the server refuses as it begins (here the table is not there yet) leaves the
// table's transaction as it was: the file is written whole and loaded on its own once the
// table is there.
TEST(BulkPostgresCopy, ACopyRefusedAtItsStartLeavesTheTransactionForTheLoadOfTheFile)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
    EXIGIR_BASE(t.destino());
    numeros(t, kLinhas);
    t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1, 2);
    t.destino().executar({QStringLiteral("ALTER TABLE numeros RENAME TO numeros_depois")});

    int copiasAoFimDoArquivo = -1;
    const QString fimDoArquivo = QStringLiteral("Total de Registros (%1) Exportados Tabela: numeros").arg(kLinhas);
    const ResultadoCarga r = t.executarBulkCom(fimDoArquivo, [&] {
        copiasAoFimDoArquivo = copiasEmCurso(t);
        t.destino().executar({QStringLiteral("ALTER TABLE numeros_depois RENAME TO numeros")});
    });

    EXPECT_EQ(copiasAoFimDoArquivo, 0) << "the copy did not begin";
    EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM numeros")).toInt(), kLinhas + 2)
        << r.textoLog().toStdString();
    EXPECT_EQ(r.log.count(QStringLiteral("Tabela (numeros) Abortada.")), 0) << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT"))) << r.textoLog().toStdString();
}
