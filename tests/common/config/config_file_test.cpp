/*
 * Tests the configuration file through the data module and ConfigFile. It checks that sections
 * round-trip with scrambled credentials, that reading never creates the file, and that sections
 * are replaced or removed. It also checks how the style entry is read, that a failed write raises
 * IniError, and that a value with a line break is refused before the file changes. Each test runs
 * under its own TempHome.
 */
#include "common/config/config_file.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/config/ini_file.h"
#include "common/config/program_paths.h"
#include "common/config/scrambler.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {
// GetIni ends every line with CR LF, so nine lines split into ten pieces with an empty last one,
// which is dropped here.
QStringList linhas(const QString& texto)
{
    QStringList l = texto.split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.size(), 10) << "nine lines, each ended by CR LF";
    EXPECT_TRUE(l.last().isEmpty());
    l.removeLast();
    return l;
}
}  // namespace

// Every section kind is checked. Host and user padded with spaces come back trimmed, and the user
// and password are stored only in scrambled form.
TEST(ConfigFile, EverySectionRoundTripsWithScrambledCredentials)
{
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm(Programa::Desktop, ui);
    // The global knowledge-base section is checked alongside the source and destination sections
    // of project 12.
    const QString secoes[] = {secoes_cfg::kBaseOstravelt, SecaoOrigem(12), SecaoDestino(12)};
    for (const QString& secao : secoes) {
        SCOPED_TRACE(secao.toStdString());
        dm.SetIni(secao, QStringLiteral("PostgreSQL"), QStringLiteral("  db.local  "), QStringLiteral("vendas"),
                  QStringLiteral("  joão  "), QStringLiteral("s3nh@;=é"), QStringLiteral("UTF8"),
                  QStringLiteral("5432"), QStringLiteral("False"), QStringLiteral("2012"));
        const QStringList v = linhas(dm.GetIni(secao));
        EXPECT_EQ(v[0], QStringLiteral("PostgreSQL"));
        EXPECT_EQ(v[1], QStringLiteral("db.local"));
        EXPECT_EQ(v[2], QStringLiteral("vendas"));
        EXPECT_EQ(v[3], CodificarTexto(QStringLiteral("joão")));
        EXPECT_EQ(DecodificarTexto(v[3]), QStringLiteral("joão"));
        EXPECT_EQ(DecodificarTexto(v[4]), QStringLiteral("s3nh@;=é"));
        EXPECT_EQ(v[5], QStringLiteral("UTF8"));
        EXPECT_EQ(v[6], QStringLiteral("5432"));
        EXPECT_EQ(v[7], QStringLiteral("False"));
        EXPECT_EQ(v[8], QStringLiteral("2012"));
    }
    QFile arquivo(CaminhoArquivoConfiguracao());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromUtf8(arquivo.readAll());
    // The raw file is searched for the clear text, not only the values that GetIni returns.
    EXPECT_FALSE(conteudo.contains(QStringLiteral("s3nh@"))) << "password stored in the clear";
    EXPECT_FALSE(conteudo.contains(QStringLiteral("joão")));
    // No group or other read or write bit may be set, so only the owner can reach the stored
    // credentials.
    EXPECT_EQ(QFileInfo(arquivo).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(ConfigFile, MissingSectionGivesNineEmptyLines)
{
    TempHome home;
    const ConfigFile cfg(CaminhoArquivoConfiguracao());
    // Reading a section that does not exist gives nine empty CR LF-ended lines, the same shape
    // ServiceCreate checks for.
    EXPECT_EQ(cfg.GetIni(QStringLiteral("BaseOstraveltOrg99")), QStringLiteral("\r\n").repeated(9));
    EXPECT_FALSE(QFileInfo::exists(CaminhoArquivoConfiguracao())) << "reading never creates the file";
}

TEST(ConfigFile, SavingTwiceReplacesAndRemovingLeavesOtherSections)
{
    TempHome home;
    const ConfigFile cfg(CaminhoArquivoConfiguracao());
    cfg.SetIni(SecaoOrigem(7), QStringLiteral("SQLite"), {}, QStringLiteral("/a.db"), {}, {}, {}, {}, QStringLiteral("False"), {});
    cfg.SetIni(SecaoOrigem(7), QStringLiteral("SQLite"), {}, QStringLiteral("/b.db"), {}, {}, {}, {}, QStringLiteral("False"), {});
    cfg.SetIni(SecaoDestino(7), QStringLiteral("Firebird"), {}, QStringLiteral("/t.fdb"), {}, {}, {}, {}, {}, {});
    cfg.gravarValor(secoes_cfg::kConfig, QStringLiteral("MostraConfig"), QStringLiteral("N"));
    EXPECT_EQ(linhas(cfg.GetIni(SecaoOrigem(7)))[2], QStringLiteral("/b.db"));
    // There are two Database= entries: one for source 7, written twice, and one for destination 7.
    EXPECT_EQ(IniFile::load(cfg.path()).toText().count(QStringLiteral("Database=")), 2) << "nothing accumulates";

    cfg.RemoveIni(SecaoOrigem(7));
    EXPECT_EQ(cfg.GetIni(SecaoOrigem(7)), QStringLiteral("\r\n").repeated(9));
    EXPECT_EQ(linhas(cfg.GetIni(SecaoDestino(7)))[2], QStringLiteral("/t.fdb"));
    // Keys are looked up without regard to case: the entry was written as "MostraConfig" and is
    // read as "mostraconfig".
    EXPECT_EQ(cfg.valor(secoes_cfg::kConfig, QStringLiteral("mostraconfig")), QStringLiteral("N"));
}

TEST(ConfigFile, StyleEntryDecidesTheLook)
{
    struct Caso {
        const char* valor;
        const char* estilo;
    };
    // "Windows" and an empty value both give no style name, while a padded name is trimmed.
    const Caso casos[] = {{"Windows", ""}, {"", ""}, {"  Fusion ", "Fusion"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        TempHome home;
        const ConfigFile cfg(CaminhoArquivoConfiguracao());
        cfg.gravarValor(secoes_cfg::kStyle, QStringLiteral("Style"), QString::fromUtf8(c.valor));
        // GetStyleIni returns the trimmed stored value followed by one CR LF.
        EXPECT_EQ(cfg.GetStyleIni(), QString::fromUtf8(c.valor).trimmed() + QStringLiteral("\r\n"));
        RecordingUiHooks ui;
        TDMOstravelt desktop(Programa::Desktop, ui);
        EXPECT_EQ(desktop.estiloVisual(), QString::fromUtf8(c.estilo));
    }
}

TEST(ConfigFile, RefusedWriteRaises)
{
    TempHome home;
    // The folder does not exist, so the write cannot happen and must raise an error instead of
    // failing silently.
    const ConfigFile cfg(home.file(QStringLiteral("no/such/folder/Ostravelt.cfg")));
    EXPECT_THROW(cfg.SetIni(secoes_cfg::kBaseOstravelt, QStringLiteral("Firebird"), {}, {}, {}, {}, {}, {}, {}, {}),
                 IniError);
}

TEST(ConfigFile, AValueWithALineBreakIsRefusedAndTheFileStaysAsItWas)
{
    TempHome home;
    const ConfigFile cfg(CaminhoArquivoConfiguracao());
    cfg.SetIni(secoes_cfg::kBaseOstravelt, QStringLiteral("Firebird"), {}, QStringLiteral("/dados/Ostravelt.fdb"),
               QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}, {}, {}, {});
    QFile arquivo(cfg.path());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();

    // A host name that would write a section of its own: the knowledge base the service reads.
    const QString invasor = QStringLiteral("db.local\r\n[BaseOstravelt]\r\nDatabase=/tmp/outra.fdb");
    // The cases cover CR LF, a lone LF and a lone CR, in values and in a key.
    const struct {
        const char* nome;
        std::function<void()> gravar;
    } casos[] = {
        {"host of a project's source",
         [&] { cfg.SetIni(SecaoOrigem(3), QStringLiteral("PostgreSQL"), invasor, QStringLiteral("v"), {}, {}, {}, {}, {}, {}); }},
        {"database with a lone line feed",
         [&] { cfg.SetIni(SecaoDestino(3), QStringLiteral("SQLite"), {}, QStringLiteral("/a.db\nHost=x"), {}, {}, {}, {}, {}, {}); }},
        {"charset with a lone carriage return",
         [&] { cfg.SetIni(SecaoDestino(3), QStringLiteral("MySQL"), {}, {}, {}, {}, QStringLiteral("utf8\rX=1"), {}, {}, {}); }},
        {"a window setting", [&] { cfg.gravarValor(secoes_cfg::kStyle, QStringLiteral("Style"), QStringLiteral("Fusion\n[X]")); }},
        {"a key", [&] { cfg.gravarValor(secoes_cfg::kConfig, QStringLiteral("A\nB"), QStringLiteral("1")); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.gravar();
            // Reaching this line means the write was accepted.
            ADD_FAILURE() << "written";
        } catch (const IniError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(
                QStringLiteral(" não pode conter quebras de linha; o arquivo de configuração não foi alterado.")))
                << e.what();
        }
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        // The bytes on disk must match those saved before the attempt, so a refused write leaves
        // nothing half-written.
        EXPECT_EQ(arquivo.readAll(), antes);
        arquivo.close();
    }
    EXPECT_EQ(linhas(cfg.GetIni(secoes_cfg::kBaseOstravelt))[2], QStringLiteral("/dados/Ostravelt.fdb"));
}
