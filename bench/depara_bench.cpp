// Value-mapping editor benchmark: the editor's load of the distinct keys of a source with
// automatic matching against a lookup query ("&Automático"), as the window runs it on the
// GUI thread: the three queries, the in-memory records, the index over the lookup values,
// the filling and sorting of the mapping table and the lookup list in its grid. The source
// and the lookup are SQLite files, the knowledge base an embedded Firebird file. Prints, for
// "Igual" and "Contém", the keys, the keys linked, the seconds and the peak resident memory.
//
// Keys: "CLI" + a number, one source row per key; the lookup holds 90 % of them (in another
// order) and as many rows that match nothing, so that both lists have the given size.
// Usage: depara_bench [--rows N] (default 100,000 keys and lookup rows).
// Build in Release: cmake -B build-release -DCMAKE_BUILD_TYPE=Release && ninja -C build-release depara_bench
#include "bench/bench_support.h"

#include "common/connection/connection_settings.h"
#include "common/kb/firebird_environment.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/module_connections.h"
#include "editors/mappings/tabela_depara.h"
#include "editors/mappings/tfrm_from_to_user.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

void gerarSqlite(const QString& arquivo, const QStringList& comandos, const QString& insercao,
                 const std::function<QVariantList(int)>& linha, int linhas)
{
    const QString nome = QStringLiteral("depara-bench-gerar");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        Require(db.open(), QStringLiteral("abrir ") + arquivo);
        QSqlQuery q(db);
        for (const QString& c : comandos)
            Require(q.exec(c), c);
        db.transaction();
        Require(q.prepare(insercao), insercao);
        for (int i = 0; i < linhas; ++i) {
            for (const QVariant& v : linha(i))
                q.addBindValue(v);
            Require(q.exec(), insercao);
        }
        db.commit();
        q.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

QString chave(int i) { return QStringLiteral("CLI%1").arg(i, 7, 10, QLatin1Char('0')); }

int executar(int linhas)
{
    QTemporaryDir pasta;
    BenchUi ui;
    const QString origem = pasta.filePath(QStringLiteral("origem.sqlite"));
    const QString destino = pasta.filePath(QStringLiteral("destino.sqlite"));
    gerarSqlite(origem, {QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(20), NOME VARCHAR(60))")},
                QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, ?, ?)"),
                [](int i) { return QVariantList{i + 1, chave(i), QStringLiteral("Cliente %1").arg(i)}; }, linhas);
    // The lookup: 90 % of the keys in a shuffled order, the rest keys of no client.
    std::vector<int> ordem(static_cast<size_t>(linhas));
    for (int i = 0; i < linhas; ++i)
        ordem[static_cast<size_t>(i)] = i < linhas * 9 / 10 ? i : linhas + i;
    std::shuffle(ordem.begin(), ordem.end(), *QRandomGenerator::global());
    gerarSqlite(destino, {QStringLiteral("CREATE TABLE PESQUISA (NOME VARCHAR(20), NOVO_ID INTEGER)")},
                QStringLiteral("INSERT INTO PESQUISA (NOME, NOVO_ID) VALUES (?, ?)"),
                [&ordem](int i) { return QVariantList{chave(ordem[static_cast<size_t>(i)]), 500000 + i}; }, linhas);

    BenchKnowledgeBase kb(pasta.path(), ui);
    ExecSql(kb.connection(), QStringLiteral("INSERT INTO VESK_CONVERSAO_TABELAS (VESK_CONVERSAO_TABELAS_ID, "
                                            "VESK_CONVERSAO_ID, VESK_CONVERSAO_TABELA_DESTINO, VESK_CONVERSAO_TABELA_ORIGEM, "
                                            "VESK_CONVERSAO_VERIFICADO, VESK_CONVERSAO_ORDEM, VESK_CONVERSAO_TP_EXEC) "
                                            "VALUES (1, 1, 'CLIENTES', 'CLIENTES', 'N', 1, 1)"));
    ExecSql(kb.connection(),
            QStringLiteral("INSERT INTO VESK_FROMTO_SETTINGS (VESK_FROMTO_SETTINGS_ID, VESK_CONVERSAO_ID, "
                           "VESK_FROMTO_SETTINGS_ALIAS, VESK_CONVERSAO_TABELAS_ID, VESK_FROMTO_SETTINGS_TABLE_T, "
                           "VESK_FROMTO_SETTINGS_FIELD_T_GT, VESK_FROMTO_SETTINGS_TP_T_ST, VESK_FROMTO_SETTINGS_FIELD_T_DP, "
                           "VESK_FROMTO_SETTINGS_TP_S_FIND, VESK_FROMTO_SETTINGS_SQLFD_S, VESK_FROMTO_SETTINGS_FIELD_S_GT, "
                           "VESK_FROMTO_SETTINGS_FIELD_S_DP) VALUES (1, 1, 'Clientes', 1, 'CLIENTES', 'NOVO_ID', 1, "
                           "'CODIGO', 2, 'SELECT NOME, NOVO_ID FROM PESQUISA', 'NOVO_ID', 'NOME')"));

    TDMOstravelt dm(Programa::Desktop, ui);
    Require(dm.ConectarBase(QStringLiteral("Firebird"), QString(), kb.connection().settings().database,
                            QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"),
                            QStringLiteral("3"), &dm.SQLConectionBaseOstravelt(), false, false, QString(), nullptr,
                            nullptr),
            QStringLiteral("conectar a base de conhecimento"));
    for (const auto& [arquivo, ladoOrigem] : {std::pair{origem, true}, std::pair{destino, false}}) {
        ConnectionSettings s;
        s.kind = QStringLiteral("SQLite");
        s.database = arquivo;
        ConexaoDoModulo(dm, Layer::Zeos, ladoOrigem).open(s);
    }
    dm.contexto().alterar([](ContextoExecucao& c) {
        c.ConversaoAtualId = 1;
        c.TipoBaseOrigem = QStringLiteral("SQLite");
        c.TipoBaseDestino = QStringLiteral("SQLite");
    });

    std::printf("depara_bench: %d chaves distintas contra %d linhas de pesquisa (SQLite)\n", linhas, linhas);
    int codigo = 0;
    for (int tipo : {0, 1}) {
        auto janela = std::make_unique<TfrmFromToUser>(dm, 1, 1, QStringLiteral("SQLite"), QStringLiteral("SQLite"));
        janela->show();
        QApplication::processEvents();
        QElapsedTimer relogio;
        relogio.start();
        janela->AtualizarDepara(1, true, QStringLiteral("||"), tipo, true);
        QApplication::processEvents();
        const double segundos = relogio.nsecsElapsed() / 1e9;
        const TabelaDepara& t = janela->tabela();
        int vinculadas = 0;
        for (int i = 0; i < t.quantidade(); ++i)
            if (t.texto(i, TabelaDepara::cAutomatico) == QLatin1String("S"))
                ++vinculadas;
        std::printf("  %-6s chaves %d, vinculadas %d, %.2f s, pico de memória %ld MB\n",
                    tipo == 0 ? "Igual" : "Contém", t.quantidade(), vinculadas, segundos, PeakMemoryKb() / 1024);
        if (t.quantidade() != linhas || vinculadas != linhas * 9 / 10)
            codigo = 1;
    }
    for (bool ladoOrigem : {true, false})
        ConexaoDoModulo(dm, Layer::Zeos, ladoOrigem).close();
    dm.SQLConectionBaseOstravelt().close();
    return codigo;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int i = static_cast<int>(args.indexOf(QStringLiteral("--rows")));
    const int linhas = i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : 100000;
    if (qEnvironmentVariableIsEmpty("OSTRAVELT_FIREBIRD_ROOT"))
        qputenv("OSTRAVELT_FIREBIRD_ROOT",
                QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/bench-firebird")));
    PrepararAmbienteFirebird();
    int resultado = 1;
    try {
        resultado = executar(linhas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
    }
    EncerrarFirebird();
    return resultado;
}
