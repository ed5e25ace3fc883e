#pragma once
// What the tests need around them: a private program folder, the servers that
// scripts/test.sh started, fresh databases on them and Firebird and SQLite files.
#include "common/ui/uihooks.h"
#include "tests/support/qt_printers.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

// Points OSTRAVELT_HOME at a new temporary folder for the life of the object.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

struct ServerCoordinates {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString socket;   // MariaDB only
};

// The coordinates exported by scripts/test.sh; nullopt when the server is not there.
// When OSTRAVELT_TEST_REQUIRE_SERVERS=1 a missing server is a test failure, not a skip.
std::optional<ServerCoordinates> postgresServer();
std::optional<ServerCoordinates> mariadbServer();
bool serversRequired();

// The private Firebird server (OSTRAVELT_TEST_FB_*), which opens files of this machine:
// its databases go in its data folder, and it reads external files only under its work
// folder, as the server's own account (a member of firebirdServerGroup()).
std::optional<ServerCoordinates> firebirdServer();
// "host/port": the server name a Firebird connection to it is given.
QString firebirdServerName(const ServerCoordinates& c);
QString firebirdServerDataFolder();
QString firebirdServerWorkFolder();
QString firebirdServerGroup();
// A new empty database made through the server in its data folder (page size 8192, the
// default character set given); returns its path as the server sees it.
QString createFirebirdOnServer(const ServerCoordinates& c, const QString& charSet = QStringLiteral("ISO8859_1"));
// A new folder under the server's work folder set up as an administrator sets up a bulk
// work folder for a Firebird server: the server account's group and the setgid bit
// (chgrp GROUP DIR; chmod 2750 DIR). Removed with the test run's folder.
QString firebirdServerWorkFolderForTest();

// A new empty database on the server, dropped when the object goes.
class ScratchDatabase {
public:
    enum class Server { PostgreSQL, MariaDB };
    ScratchDatabase(Server server, const ServerCoordinates& coordinates);
    ~ScratchDatabase();
    const QString& name() const { return name_; }

private:
    Server server_;
    ServerCoordinates coords_;
    QString name_;
};

// An empty Firebird database file (SYSDBA, page size 8192, the default character set given)
// in the folder; returns its path. The file is a copy of one created once per test run.
QString createFirebirdFile(const QString& folder, const QString& name = QStringLiteral("test.fdb"),
                           const QString& charSet = QStringLiteral("ISO8859_1"));
// Creates an empty SQLite database file and returns its path.
QString createSqliteFile(const QString& folder, const QString& name = QStringLiteral("test.sqlite"));

// Runs statements on a throwaway QtSql connection (setup of fixtures only).
void execOnPostgres(const ServerCoordinates& c, const QString& database, const QStringList& statements);
void execOnMariadb(const ServerCoordinates& c, const QString& database, const QStringList& statements);
void execOnSqlite(const QString& file, const QStringList& statements);
void execOnFirebird(const QString& file, const QStringList& statements);
void execOnFirebirdServer(const ServerCoordinates& c, const QString& file, const QStringList& statements);

// The bytes of a file (empty when it cannot be read); a file written with the bytes
// (raises std::runtime_error when it cannot be).
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// A port on loopback where nothing listens.
int closedLocalPort();

// Remembers what the core and the windows would have shown, and answers their questions
// from presets, so that no test meets a modal dialog. Yes/No questions take the next of
// respostas while it holds answers, then resposta. Text and file questions answer
// respostaTexto and arquivo (nullopt / empty: cancelled); text questions take the next of
// respostasTexto while it holds answers.
class RecordingUiHooks : public UiHooks {
public:
    QStringList erros, avisos, informacoes, perguntas, aguardes, alertas;
    QStringList perguntasTexto, dialogosArquivo;
    QStringList textosPropostos;   // what each text question proposed
    QList<std::optional<QString>> respostasTexto;
    QStringList dialogosNovoArquivo;   // the dialogs that also accept a new file name
    QStringList nomesPropostos;   // what each save question proposed
    QList<QUrl> enderecosAbertos;
    bool resposta = true;
    QList<bool> respostas;
    std::optional<QString> respostaTexto;
    QString arquivo;
    int aguardesAbertos = 0;   // shows minus closes: 0 when every wait window was closed

    void mostrarErro(const QString& t) override { erros << t; }
    void mostrarAviso(const QString& t) override { avisos << t; }
    void mostrarInformacao(const QString& t) override { informacoes << t; }
    bool perguntar(const QString& t) override
    {
        perguntas << t;
        return respostas.isEmpty() ? resposta : respostas.takeFirst();
    }
    void mensagemAguarde(const QString& t, bool mostrar) override
    {
        if (mostrar) {
            aguardes << t;
            ++aguardesAbertos;
        } else if (aguardesAbertos > 0) {
            --aguardesAbertos;
        }
    }
    void mostrarAlerta(AlertaJanela, const QString& t) override { alertas << t; }
    std::optional<QString> perguntarTexto(const QString&, const QString& rotulo, const QString& proposto) override
    {
        perguntasTexto << rotulo;
        textosPropostos << proposto;
        return respostasTexto.isEmpty() ? respostaTexto : respostasTexto.takeFirst();
    }
    QString escolherArquivoAbrir(const QString& titulo, const QString&, const QString&) override
    {
        dialogosArquivo << titulo;
        return arquivo;
    }
    QString escolherArquivoSalvar(const QString& titulo, const QString&, const QString&,
                                  const QString& nomeProposto = QString()) override
    {
        dialogosArquivo << titulo;
        nomesPropostos << nomeProposto;
        return arquivo;
    }
    QString escolherPasta(const QString& titulo, const QString&) override
    {
        dialogosArquivo << titulo;
        return arquivo;
    }
    QString escolherArquivoNovoOuExistente(const QString& titulo, const QString&, const QString&) override
    {
        dialogosArquivo << titulo;
        dialogosNovoArquivo << titulo;
        return arquivo;
    }
    // Counts the printer dialogs; confirms with a PDF file as the printer when
    // arquivoImpressao is set, else cancels.
    int impressoras = 0;
    QString arquivoImpressao;
    bool configurarImpressora(QPrinter& impressora) override;
    void abrirExterno(const QUrl& endereco) override { enderecosAbertos << endereco; }
    // Everything the user would have been shown, in no particular order.
    QStringList mensagens() const { return erros + avisos + informacoes + perguntas; }
};

// Skips (or fails, when servers are required) the current test if the server is absent.
#define REQUIRE_POSTGRES(var)                                                                   \
    auto var##_opt = postgresServer();                                                          \
    if (!var##_opt) {                                                                           \
        if (serversRequired())                                                                  \
            FAIL() << "PostgreSQL coordinates missing (OSTRAVELT_TEST_PG_*)";                   \
        GTEST_SKIP() << "PostgreSQL not available; run scripts/test.sh";                        \
    }                                                                                           \
    const ServerCoordinates& var = *var##_opt

#define REQUIRE_FIREBIRD_SERVER(var)                                                            \
    auto var##_opt = firebirdServer();                                                          \
    if (!var##_opt) {                                                                           \
        if (serversRequired())                                                                  \
            FAIL() << "Firebird server coordinates missing (OSTRAVELT_TEST_FB_*)";              \
        GTEST_SKIP() << "Firebird server not available; run scripts/test.sh";                   \
    }                                                                                           \
    const ServerCoordinates& var = *var##_opt

#define REQUIRE_MARIADB(var)                                                                    \
    auto var##_opt = mariadbServer();                                                           \
    if (!var##_opt) {                                                                           \
        if (serversRequired())                                                                  \
            FAIL() << "MariaDB coordinates missing (OSTRAVELT_TEST_MY_*)";                      \
        GTEST_SKIP() << "MariaDB not available; run scripts/test.sh";                           \
    }                                                                                           \
    const ServerCoordinates& var = *var##_opt
