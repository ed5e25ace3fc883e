/*
 * Helpers for tests of scheduled projects. They save source, target and knowledge-base connections
 * into the configuration file through ConfigFile. They create a customer table in SQLite or
 * PostgreSQL with numbered rows, the first of them holding accented text and an apostrophe. They
 * read the table back as ID|NOME lines to compare with clientesEsperados. In the test knowledge
 * base they register a project, its table and two mapped fields, add a schedule with its options,
 * and read its execution columns back.
 */
#include "tests/support/scheduled_project.h"

#include "common/config/config_file.h"
#include "common/config/program_paths.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <stdexcept>

namespace {

// Numbers the temporary Qt connections, so each read gets its own name and repeated reads do not
// collide.
std::atomic<int> contadorLeitura{0};

// Opens db, throwing with the driver's message on failure, and returns the rows ordered by ID as
// ID|NOME, e.g. 2|Cliente 2.
QStringList lerLinhas(QSqlDatabase& db, const QString& tabela)
{
    if (!db.open())
        throw std::runtime_error(("cannot open: " + db.lastError().text()).toStdString());
    QStringList linhas;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT ID, NOME FROM %1 ORDER BY ID").arg(tabela)))
        throw std::runtime_error(("cannot read " + tabela + ": " + q.lastError().text()).toStdString());
    while (q.next())
        linhas << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return linhas;
}

QString nomeCliente(int id)
{
    // Must match what criarOrigemClientes writes: row 1 gets the accented name and every other row
    // gets Cliente n.
    return id == 1 ? QStringLiteral("José D'Ávila São João") : QStringLiteral("Cliente %1").arg(id);
}

void salvar(const QString& secao, const LadoSalvo& l)
{
    // Every field of the side is written; the last argument is always empty here.
    ConfigFile(CaminhoArquivoConfiguracao())
        .SetIni(secao, l.tipo, l.host, l.base, l.usuario, l.senha, l.charSet, l.dialeto, l.winAutentic, QString());
}

}  // namespace

LadoSalvo sqliteSalvo(const QString& arquivo)
{
    LadoSalvo l;
    l.tipo = QStringLiteral("SQLite");
    l.base = arquivo;
    return l;
}

LadoSalvo postgresSalvo(const ServerCoordinates& c, const QString& base)
{
    LadoSalvo l;
    l.tipo = QStringLiteral("PostgreSQL");
    l.host = c.host;
    l.base = base;
    l.usuario = c.user;
    l.senha = c.password;
    // The port goes in the dialect slot, as in BaseDeTeste's server kinds.
    l.dialeto = QString::number(c.port);
    return l;
}

LadoSalvo csvSalvo(const QString& pasta, const QString& delimitador, bool cabecalho)
{
    LadoSalvo l;
    l.tipo = QStringLiteral("CSV");
    l.base = pasta;
    // CSV reuses dialect for the delimiter and winAutentic for whether the first line is a header,
    // stored as True or False.
    l.dialeto = delimitador;
    l.winAutentic = cabecalho ? QStringLiteral("True") : QStringLiteral("False");
    return l;
}

LadoSalvo ladoSalvo(const ConnectionSettings& s)
{
    LadoSalvo l;
    l.tipo = s.kind;
    l.host = s.server;
    l.base = s.database;
    l.usuario = s.user;
    l.senha = s.password;
    l.charSet = s.charSet;
    l.dialeto = s.dialect;
    // windowsAuthentication is stored as the text True or False, the same form csvSalvo uses.
    l.winAutentic = s.windowsAuthentication ? QStringLiteral("True") : QStringLiteral("False");
    return l;
}

// Uses the same fixed connection values as knowledgeBaseSettings, so the program under test opens
// the file as the tests do.
void salvarBaseConhecimento(const QString& arquivo)
{
    LadoSalvo l;
    l.tipo = QStringLiteral("Firebird");
    l.base = arquivo;
    l.usuario = QStringLiteral("SYSDBA");
    l.senha = QStringLiteral("masterkey");
    l.charSet = QStringLiteral("ISO8859_1");
    l.dialeto = QStringLiteral("3");
    salvar(secoes_cfg::kBaseOstravelt, l);
}

void salvarBaseConhecimento(const ConnectionSettings& s) { salvar(secoes_cfg::kBaseOstravelt, ladoSalvo(s)); }

void salvarOrigem(int projeto, const LadoSalvo& lado) { salvar(SecaoOrigem(projeto), lado); }
void salvarDestino(int projeto, const LadoSalvo& lado) { salvar(SecaoDestino(projeto), lado); }

QString criarOrigemClientes(const QString& pasta, const QString& arquivo, int linhas, const QString& tabela)
{
    const QString caminho = createSqliteFile(pasta, arquivo);
    // A recursive CTE generates IDs 1 to linhas in one statement, so linhas 3 gives Cliente 1, 2
    // and 3. The update then rewrites row 1's name, with its apostrophe doubled for SQL. A linhas
    // below 1 still yields row 1, because the CTE always starts at 1.
    execOnSqlite(caminho,
                 {QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))").arg(tabela),
                  QStringLiteral("INSERT INTO %1 (ID, NOME) WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 "
                                 "FROM N WHERE X < %2) SELECT X, 'Cliente ' || X FROM N")
                      .arg(tabela)
                      .arg(linhas),
                  QStringLiteral("UPDATE %1 SET NOME = 'José D''Ávila São João' WHERE ID = 1").arg(tabela)});
    return caminho;
}

QString criarDestinoClientesSqlite(const QString& pasta, const QString& arquivo, const QString& tabela)
{
    const QString caminho = createSqliteFile(pasta, arquivo);
    execOnSqlite(caminho, {QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))").arg(tabela)});
    return caminho;
}

void criarDestinoClientesPostgres(const ServerCoordinates& c, const QString& base, const QString& tabela)
{
    execOnPostgres(c, base, {QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))").arg(tabela)});
}

QStringList clientesSqlite(const QString& arquivo, const QString& tabela)
{
    // A unique connection name per read, since Qt keeps connections by name.
    const QString nome = QStringLiteral("scheduled-project-read-%1").arg(contadorLeitura++);
    QStringList linhas;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        linhas = lerLinhas(db, tabela);
        db.close();
    }
    // Called after the block ends, so no QSqlDatabase copy still refers to the connection when it
    // is removed.
    QSqlDatabase::removeDatabase(nome);
    return linhas;
}

QStringList clientesPostgres(const ServerCoordinates& c, const QString& base, const QString& tabela)
{
    const QString nome = QStringLiteral("scheduled-project-read-%1").arg(contadorLeitura++);
    QStringList linhas;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setUserName(c.user);
        db.setPassword(c.password);
        db.setDatabaseName(base);
        linhas = lerLinhas(db, tabela);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return linhas;
}

QStringList clientesEsperados(int linhas)
{
    QStringList esperado;
    // IDs run from 1 to linhas; zero or less gives an empty list, unlike criarOrigemClientes.
    for (int id = 1; id <= linhas; ++id)
        esperado << QString::number(id) + QLatin1Char('|') + nomeCliente(id);
    return esperado;
}

int criarProjetoClientes(BaseConhecimentoDeTeste& kb, const QString& nome, const QString& verificado,
                         const QString& tabela)
{
    const int projeto = kb.criarProjeto(nome);
    incluirTabelaClientes(kb, projeto, tabela, 1, verificado);
    return projeto;
}

int incluirTabelaClientes(BaseConhecimentoDeTeste& kb, int projeto, const QString& tabela, int ordem,
                          const QString& verificado)
{
    TabelaDeTeste t;
    t.destino = tabela;
    t.origem = tabela;
    t.verificado = verificado;
    t.ordem = ordem;
    const int tabelaId = kb.incluirTabela(projeto, t);
    // Field positions start at 1 in the order ID, NOME, and only ID is marked as primary key.
    int posicao = 1;
    for (const auto& [campo, tipo] : {std::pair{QStringLiteral("ID"), QStringLiteral("INTEGER")},
                                      std::pair{QStringLiteral("NOME"), QStringLiteral("STRING(60)")}}) {
        kb.inserir(QStringLiteral("VESK_CONVERSAO_CAMPOS"),
                   {{QStringLiteral("VESK_CONVERSAO_TABELAS_ID"), tabelaId},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_ORIGEM"), campo},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DESTINO"), campo},
                    {QStringLiteral("VESK_CONVERSAO_CONVERTE"), QStringLiteral("S")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_POSI"), posicao++},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_TPCP"), tipo},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_DEST_ATIN"), QStringLiteral("N")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPO_PK"),
                     campo == QLatin1String("ID") ? QStringLiteral("S") : QStringLiteral("N")},
                    {QStringLiteral("VESK_CONVERSAO_CAMPOS_CODE_ATV"), QStringLiteral("N")}});
    }
    return tabelaId;
}

QTime minutoAFrente(int minutos)
{
    // Loops until now plus the offset still falls on today. At 23:59:30 with minutos 1 the target
    // is on the next day, so it sleeps 30 + 1 = 31 s past midnight and tries again. Seconds are
    // dropped from the result: 10:15:42 plus 2 minutes gives 10:17.
    for (;;) {
        const QDateTime agora = QDateTime::currentDateTime();
        const QDateTime alvo = agora.addSecs(60 * minutos);
        if (alvo.date() == agora.date())
            return QTime(alvo.time().hour(), alvo.time().minute());
        QThread::sleep(static_cast<unsigned long>(agora.secsTo(QDateTime(agora.date().addDays(1), QTime(0, 0))) + 1));
    }
}

int agendar(BaseConhecimentoDeTeste& kb, int projeto, const QTime& hora, const OpcoesAgendamentoTeste& opcoes)
{
    // The schedule is dated today, which is why minutoAFrente keeps the time on today's date.
    const int id = kb.incluirAgendamento(projeto, QDate::currentDate(), hora);
    // Options are set by a second statement after incluirAgendamento, with the values bound in
    // placeholder order.
    kb.executar(QStringLiteral("UPDATE VESK_AGENDAMENTO SET VESK_NUM_MAX_ERRO = ?, VESK_GRAVAR_REGISTRO = ?, "
                               "VESK_PRIORIDADE = ? WHERE VESK_AGENDAMENTO_ID = ?"),
                {opcoes.maxErros, opcoes.gravarCada, opcoes.prioridade, id});
    return id;
}

LinhaAgendamentoTeste lerAgendamento(BaseConhecimentoDeTeste& kb, int agendamento)
{
    const QList<QVariantList> linhas = kb.linhas(
        QStringLiteral("SELECT VESK_AGENDAMENTO_EXEC, VESK_LOG_EXECUCAO, VESK_DTHR_INEXECUCAO, VESK_DTHR_TEXECUCAO "
                       "FROM VESK_AGENDAMENTO WHERE VESK_AGENDAMENTO_ID = ?"),
        {agendamento});
    // An unknown id throws instead of returning empty fields.
    if (linhas.isEmpty())
        throw std::runtime_error("no such schedule");
    const QVariantList& l = linhas.first();
    // Status and log come back as text, while the start and end times stay as QVariant so a null
    // is kept.
    return {l[0].toString(), l[1].toString(), l[2], l[3]};
}

QString linhaAgendamento(int projeto, const QString& hora, int agendamento)
{
    // Projeto 3, hora 10:15 and schedule 7 give 3;10:15;7.
    return QStringLiteral("%1;%2;%3").arg(projeto).arg(hora).arg(agendamento);
}
