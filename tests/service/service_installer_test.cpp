// The service's installation: the unprivileged account, the copy of the program and of
// its Firebird root that only root can change, the program folder opened to the
// account's group, the confined unit; and the installed service really running as that
// account. Installing changes owners and creates accounts: these tests run as root (as
// scripts/test.sh does) and skip otherwise.
#include "common/config/program_paths.h"
#include "service/service_account.h"
#include "service/service_installer.h"
#include "service/service_layout.h"
#include "tests/service/service_log_lines.h"
#include "tests/support/knowledge_base.h"
#include "tests/support/scheduled_project.h"
#include "tests/support/service_process.h"
#include "tests/support/test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Skips when the effective uid is not 0. GTEST_SKIP returns from the test body, so it is placed
// first, before anything is installed.
#define EXIGIR_ROOT()                                                                  \
    if (::geteuid() != 0)                                                              \
    GTEST_SKIP() << "installing the service needs root; scripts/test.sh runs as root"

// A folder under /tmp itself, which another account can reach (the test's TMPDIR cannot),
// named by the given variable for the life of the object.
class PastaAlcancavel {
public:
    // dir_ is declared first, so it is created before this body runs. Its mode is widened from the
    // owner-only one QTemporaryDir gives it, and the variable's earlier value is kept for the
    // destructor.
    PastaAlcancavel(const char* variavel, mode_t modo) : variavel_(variavel), anterior_(qgetenv(variavel))
    {
        ::chmod(QFile::encodeName(dir_.path()).constData(), modo);
        qputenv(variavel, QFile::encodeName(dir_.path()));
    }
    // An earlier value of null means the variable was unset, so it is unset again. dir_ is removed
    // after this body, since members are destroyed after it.
    ~PastaAlcancavel()
    {
        if (anterior_.isNull())
            qunsetenv(variavel_);
        else
            qputenv(variavel_, anterior_);
    }
    QString path() const { return dir_.path(); }
    QString file(const QString& nome) const { return dir_.filePath(nome); }

private:
    // Created directly below /tmp, with the XXXXXX replaced by a unique suffix.
    QTemporaryDir dir_{QStringLiteral("/tmp/ostravelt-servico-XXXXXX")};
    const char* variavel_;
    QByteArray anterior_;
};

struct Estado {
    uid_t dono = 0;
    gid_t grupo = 0;
    mode_t modo = 0;
};

// The mask 07777 keeps the permission bits plus setuid, setgid and sticky and drops the file-type
// bits. A failed stat records a test failure and returns all fields as zero.
Estado estado(const QString& caminho)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(caminho).constData(), &st), 0) << caminho.toStdString();
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
}

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened.
QByteArray resumo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Runs the build's service program with the arguments; the exit code and what it said.
std::pair<int, QString> executar(const QStringList& argumentos)
{
    // With the channels merged, the returned text also holds what the program wrote to stderr. A
    // run longer than 60 s gives -1.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programPath(QStringLiteral("OstraveltService")), argumentos);
    if (!p.waitForFinished(60000))
        return {-1, QStringLiteral("did not finish")};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

// The Environment= lines of a unit, as the service would get them.
QProcessEnvironment ambienteDaUnidade(const QString& unidade)
{
    // Starts from a fixed PATH and TMPDIR and adds only the unit's lines. This way the started
    // program sees none of the test's own environment.
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    ambiente.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    for (const QString& linha : unidade.split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("Environment="))) {
            // Drops the 12 characters of "Environment=". The name ends at the first '=' and the
            // value keeps any later ones. Example: "Environment=FIREBIRD_LOCK=/x/firebird/lock"
            // gives FIREBIRD_LOCK with the value /x/firebird/lock.
            const QString par = linha.mid(12);
            ambiente.insert(par.section(QLatin1Char('='), 0, 0), par.section(QLatin1Char('='), 1));
        }
    return ambiente;
}

// The installed copy started as systemd would: as the account, with the unit's environment.
bool iniciarComoConta(ServiceProcess& servico, const ContaServico& conta, const QString& programa, const QString& unidade)
{
    // setpriv switches the real and effective uid and gid to the account's and clears
    // supplementary groups. The program then has only the account's own group, as the unit's User=
    // and Group= give it.
    return servico.start(QStringLiteral("setpriv"),
                         {QStringLiteral("--reuid=%1").arg(conta.uid), QStringLiteral("--regid=%1").arg(conta.gid),
                          QStringLiteral("--clear-groups"), QStringLiteral("--"), programa},
                         ambienteDaUnidade(unidade));
}

// Everything --install touches, in folders of the test: the unit folder, the installation
// folder and the program folder.
class InstalacaoTest : public ::testing::Test {
protected:
    // Points --install at the test's unit folder. programa_ and instalacao_ are constructed with
    // the fixture, so their variables are already set when SetUp runs.
    void SetUp() override
    {
        qputenv("OSTRAVELT_SYSTEMD_DIR", QFile::encodeName(unidades_.path()));
    }
    void TearDown() override { qunsetenv("OSTRAVELT_SYSTEMD_DIR"); }

    QString unidade() const { return unidades_.filePath(QStringLiteral("ServiceOstravelt.service")); }
    QString textoUnidade() const
    {
        QFile f(unidade());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir unidades_;
    // 0755 lets the service's account reach these folders, which it could not do inside the test's
    // TMPDIR.
    PastaAlcancavel programa_{"OSTRAVELT_HOME", 0755};
    PastaAlcancavel instalacao_{"OSTRAVELT_SERVICE_BIN_DIR", 0755};
};

}  // namespace

TEST_F(InstalacaoTest, InstallSetsUpTheAccountsPlacesAndUninstallRemovesThem)
{
    EXIGIR_ROOT();
    const std::optional<ContaServico> nobody = LerContaServico(QStringLiteral("nobody"));
    ASSERT_TRUE(nobody);
    // The knowledge base is copied into the program folder and saved to the configuration before
    // installing. The install then has a configuration and a base to give to the account's group.
    const QString kb = copyOfKnowledgeBase(programa_.path(), QStringLiteral("Ostravelt.fdb"));
    salvarBaseConhecimento(kb);

    const auto [codigo, saida] = executar({QStringLiteral("--install"), QStringLiteral("--usuario"), QStringLiteral("nobody")});
    ASSERT_EQ(codigo, 0) << saida.toStdString();
    const QString instalado = instalacao_.file(QStringLiteral("OstraveltService"));
    const QStringList linhas = textoUnidade().split(QLatin1Char('\n'));
    // Each expected line must appear whole in the unit. The lock folder is under the program
    // folder, while the Firebird root is under the installation folder.
    for (const QString& esperada :
         {QStringLiteral("User=nobody"), QStringLiteral("Group=") + nobody->grupo, QStringLiteral("ExecStart=") + instalado,
          QStringLiteral("WorkingDirectory=") + programa_.path(), QStringLiteral("Environment=OSTRAVELT_HOME=") + programa_.path(),
          QStringLiteral("Environment=OSTRAVELT_FIREBIRD_ROOT=") + instalacao_.file(QStringLiteral("firebird")),
          QStringLiteral("Environment=FIREBIRD_LOCK=") + programa_.file(QStringLiteral("firebird/lock"))}) {
        EXPECT_TRUE(linhas.contains(esperada)) << esperada.toStdString() << "\n" << textoUnidade().toStdString();
    }

    // systemd reads the unit as written.
    QProcess verificar;
    verificar.setProcessChannelMode(QProcess::MergedChannels);
    // verify parses the unit as systemd would. --man=no stops it from checking the man pages that
    // the unit names.
    verificar.start(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), QStringLiteral("--man=no"), unidade()});
    ASSERT_TRUE(verificar.waitForFinished(60000));
    EXPECT_EQ(verificar.exitCode(), 0) << verificar.readAll().toStdString();

    // What the service loads: root's alone, nobody else may change it.
    EXPECT_EQ(resumo(instalado), resumo(programPath(QStringLiteral("OstraveltService"))));
    // Each path must be owned by root:root with exactly the given mode, so only root can change
    // what the service loads.
    for (const auto& [caminho, modo] : {std::pair{instalacao_.path(), mode_t(0755)}, std::pair{instalado, mode_t(0755)},
                                        std::pair{instalacao_.file(QStringLiteral("firebird")), mode_t(0755)},
                                        std::pair{instalacao_.file(QStringLiteral("firebird/firebird.conf")), mode_t(0644)},
                                        std::pair{instalacao_.file(QStringLiteral("firebird/intl/libfbintl.so")), mode_t(0644)}}) {
        SCOPED_TRACE(caminho.toStdString());
        const Estado e = estado(caminho);
        EXPECT_EQ(e.dono, 0u);
        EXPECT_EQ(e.grupo, 0u);
        EXPECT_EQ(e.modo, modo);
    }
    // An empty string is VerificarPastaSoRoot's answer for an accepted folder.
    EXPECT_EQ(VerificarPastaSoRoot(instalacao_.path()), QString());

    // What it writes: the group's, new files taking the group.
    for (const QString& pasta : {programa_.file(QStringLiteral("Logs")), programa_.file(QStringLiteral("firebird/lock"))}) {
        SCOPED_TRACE(pasta.toStdString());
        const Estado e = estado(pasta);
        EXPECT_EQ(e.grupo, nobody->gid);
        EXPECT_EQ(e.modo & (S_IRWXG | S_ISGID), mode_t(S_IRWXG | S_ISGID));
        EXPECT_EQ(e.modo & S_IWOTH, 0u);
    }
    const Estado cfg = estado(CaminhoArquivoConfiguracao());
    EXPECT_EQ(cfg.grupo, nobody->gid);
    EXPECT_EQ(cfg.modo, mode_t(0640)) << "read by the service, by nobody else";
    const Estado base = estado(kb);
    EXPECT_EQ(base.grupo, nobody->gid);
    EXPECT_EQ(base.modo & (S_IRGRP | S_IWGRP), mode_t(S_IRGRP | S_IWGRP));

    // The desktop program saving the configuration again keeps it readable by the service.
    salvarBaseConhecimento(kb);
    EXPECT_EQ(estado(CaminhoArquivoConfiguracao()).modo, mode_t(0640));
    EXPECT_EQ(estado(CaminhoArquivoConfiguracao()).grupo, nobody->gid);

    // After --uninstall, the unit, the installed program and its firebird folder must all be gone.
    const auto [codigoRemover, saidaRemover] = executar({QStringLiteral("--uninstall")});
    EXPECT_EQ(codigoRemover, 0) << saidaRemover.toStdString();
    EXPECT_FALSE(QFile::exists(unidade()));
    EXPECT_FALSE(QFile::exists(instalado));
    EXPECT_FALSE(QFile::exists(instalacao_.file(QStringLiteral("firebird"))));
}

TEST_F(InstalacaoTest, AnAccountWithRootsRightsIsRefused)
{
    EXIGIR_ROOT();
    // The --usuario=root form with an equals sign is refused with exit code 1, and nothing is
    // written.
    const auto [codigo, saida] = executar({QStringLiteral("--install"), QStringLiteral("--usuario=root")});
    EXPECT_EQ(codigo, 1);
    EXPECT_TRUE(saida.contains(QStringLiteral("O serviço não pode ser executado pelo usuário root, que tem os direitos do root.")))
        << saida.toStdString();
    EXPECT_FALSE(QFile::exists(unidade()));
    EXPECT_FALSE(QFile::exists(instalacao_.file(QStringLiteral("OstraveltService"))));
}

TEST_F(InstalacaoTest, TheInstalledServiceRunsAsItsAccount)
{
    EXIGIR_ROOT();
    const std::optional<ContaServico> nobody = LerContaServico(QStringLiteral("nobody"));
    ASSERT_TRUE(nobody);
    const QString kb = copyOfKnowledgeBase(programa_.path(), QStringLiteral("Ostravelt.fdb"));
    {
        DbConnection conexao(Layer::DbExpress, QStringLiteral("preparo"));
        conexao.open(knowledgeBaseSettings(kb));
        // 'N' makes the service start without running schedules, which gives the two expected log
        // lines. The connection is closed at the end of the block, before the base is saved.
        definirAtivarServico(conexao, QStringLiteral("N"));
    }
    salvarBaseConhecimento(kb);
    const auto [codigo, saida] = executar({QStringLiteral("--install"), QStringLiteral("--usuario"), QStringLiteral("nobody")});
    ASSERT_EQ(codigo, 0) << saida.toStdString();

    // As systemd would start it: the installed copy, the unit's account and environment.
    ServiceProcess servico;
    ASSERT_TRUE(iniciarComoConta(servico, *nobody, instalacao_.file(QStringLiteral("OstraveltService")), textoUnidade()));
    ASSERT_TRUE(servico.waitReady()) << servico.standardError().toStdString();
    EXPECT_EQ(mensagensDoLogDeHoje(),
              QStringList({QStringLiteral("Banco de dados Ostravelt Conectado Com Sucesso..."), linhaServicoNaoIniciado()}))
        << servico.standardError().toStdString();
    EXPECT_EQ(servico.terminate(), 0) << servico.exitDescription().toStdString();

    // Its log is its own, readable by it alone.
    const QString log = QDir(PastaLogs()).entryInfoList(QDir::Files).value(0).filePath();
    const Estado e = estado(log);
    EXPECT_EQ(e.dono, nobody->uid);
    EXPECT_EQ(e.modo, mode_t(0600));

    // A configuration the account may not read is said so, not taken for a missing one.
    ASSERT_TRUE(QFile::setPermissions(CaminhoArquivoConfiguracao(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ServiceProcess semLeitura;
    ASSERT_TRUE(iniciarComoConta(semLeitura, *nobody, instalacao_.file(QStringLiteral("OstraveltService")), textoUnidade()));
    ASSERT_TRUE(semLeitura.waitReady()) << semLeitura.standardError().toStdString();
    // value(2) gives an empty string when the log has fewer than three messages, so a short log
    // fails the comparison rather than failing on an out-of-range index.
    EXPECT_EQ(mensagensDoLogDeHoje().value(2),
              QStringLiteral("Não foi possível ler o arquivo de configuração %1: Permission denied").arg(CaminhoArquivoConfiguracao()));
    EXPECT_EQ(semLeitura.terminate(), 0) << semLeitura.exitDescription().toStdString();
}

TEST(ServiceInstaller, TheUnitConfinesTheServiceToItsAccount)
{
    // The five fields, as the expected lines show, are the program, the working folder, the user,
    // the group and the Firebird root. FIREBIRD_LOCK is derived from the working folder.
    const QString texto = TextoUnidadeSystemd({QStringLiteral("/usr/local/lib/ostravelt/OstraveltService"),
                                               QStringLiteral("/srv/ostravelt"), QStringLiteral("ostravelt"),
                                               QStringLiteral("ostravelt"), QStringLiteral("/usr/local/lib/ostravelt/firebird")});
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // CapabilityBoundingSet= with nothing after it leaves the service no capabilities.
    for (const char* esperada :
         {"Description=Ostravelt Service Windows", "Type=notify", "ExecStart=/usr/local/lib/ostravelt/OstraveltService",
          "User=ostravelt", "Group=ostravelt", "WorkingDirectory=/srv/ostravelt", "Environment=OSTRAVELT_HOME=/srv/ostravelt",
          "Environment=OSTRAVELT_FIREBIRD_ROOT=/usr/local/lib/ostravelt/firebird",
          "Environment=FIREBIRD_LOCK=/srv/ostravelt/firebird/lock", "KillSignal=SIGTERM", "NoNewPrivileges=yes",
          "CapabilityBoundingSet=", "ProtectSystem=full", "PrivateTmp=yes", "PrivateDevices=yes", "RestrictSUIDSGID=yes"}) {
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperada))) << esperada;
    }
    EXPECT_FALSE(texto.contains(QStringLiteral("User=root")));
}

TEST(ServiceInstaller, PathsAreWrittenAsSystemdReadsThemBack)
{
    // A '$' and a '%' in the paths must come out doubled and the paths quoted, since systemd
    // expands '$' variables and '%' specifiers and splits words at spaces.
    const QString texto = TextoUnidadeSystemd({QStringLiteral("/opt/Meu Ostravelt/$HOME/OstraveltService"),
                                               QStringLiteral("/opt/Meu Ostravelt/100%"), QStringLiteral("ostravelt"),
                                               QStringLiteral("ostravelt"), QStringLiteral("/opt/fb")});
    EXPECT_TRUE(texto.contains(QStringLiteral("ExecStart=\"/opt/Meu Ostravelt/$$HOME/OstraveltService\"\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("WorkingDirectory=\"/opt/Meu Ostravelt/100%%\"\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Environment=\"OSTRAVELT_HOME=/opt/Meu Ostravelt/100%%\"\n")));
}

TEST(ServiceInstaller, OnlyAFolderThatRootAloneCanChangeHoldsTheProgram)
{
    EXIGIR_ROOT();
    QTemporaryDir base(QStringLiteral("/tmp/ostravelt-pastas-XXXXXX"));
    const QString aberta = base.filePath(QStringLiteral("aberta"));
    const QString dentroDaAberta = aberta + QStringLiteral("/programa");
    const QString alheia = base.filePath(QStringLiteral("alheia"));
    ASSERT_TRUE(QDir().mkpath(dentroDaAberta));
    ASSERT_TRUE(QDir().mkpath(alheia));
    ::chmod(QFile::encodeName(aberta).constData(), 0777);   // anyone may rename what is inside
    // Gives the folder an owner other than root, so VerificarPastaSoRoot must refuse the folder
    // itself.
    ASSERT_EQ(::chown(QFile::encodeName(alheia).constData(), 65534, 65534), 0);
    const struct {
        QString pasta;
        QString recusada;   // the folder named, empty: accepted
    } casos[] = {
        {base.path(), QString()},   // below /tmp: sticky, so others cannot replace it
        {dentroDaAberta, aberta},
        {alheia, alheia},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pasta.toStdString());
        const QString r = VerificarPastaSoRoot(c.pasta);
        if (c.recusada.isEmpty())
            EXPECT_EQ(r, QString());
        else
            EXPECT_EQ(r, QStringLiteral("A pasta %1 pode ser alterada por outros usuários além do root; o serviço não pode "
                                        "ser instalado abaixo dela.")
                             .arg(c.recusada));
    }
}

TEST(ServiceInstaller, AMissingAccountIsCreatedAsASystemAccountWithoutLogin)
{
    EXIGIR_ROOT();
    // Built from the pid modulo 100000 so parallel runs do not collide. Example: pid 1234567 gives
    // ostrvt34567.
    const QString nome = QStringLiteral("ostrvt%1").arg(::getpid() % 100000);
    ASSERT_FALSE(LerContaServico(nome)) << "left over from an earlier run";
    QString erro;
    // ObterContaServico creates the account when it is missing. The account must not be root, must
    // have a uid below 1000 and must have a group of its own name.
    const std::optional<ContaServico> conta = ObterContaServico(nome, erro);
    ASSERT_TRUE(conta) << erro.toStdString();
    EXPECT_NE(conta->uid, 0u);
    EXPECT_LT(conta->uid, 1000u) << "a system account";
    EXPECT_EQ(conta->grupo, nome) << "a group of its own";
    QProcess consulta;
    consulta.start(QStringLiteral("getent"), {QStringLiteral("passwd"), nome});
    ASSERT_TRUE(consulta.waitForFinished(10000));
    // getent's passwd line ends with the login shell, which must be /usr/sbin/nologin.
    EXPECT_TRUE(QString::fromLocal8Bit(consulta.readAll()).trimmed().endsWith(QStringLiteral(":/usr/sbin/nologin")));
    // The second call finds it.
    EXPECT_TRUE(ObterContaServico(nome, erro));
    // userdel removes the account so a later run starts without it, which the last check confirms.
    QProcess::execute(QStringLiteral("userdel"), {nome});
    EXPECT_FALSE(LerContaServico(nome));
}
