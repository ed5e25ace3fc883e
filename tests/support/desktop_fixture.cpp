/*
 * Supplies the fixture's out-of-line parts: the destructor closes the data module's knowledge-base
 * connection in its body, before any member (the temporary folders included) is destroyed, and
 * connecting copies the upgraded knowledge base into the fixture's private folder and attaches the
 * data module to that copy.
 */
#include "tests/support/desktop_fixture.h"

#include "tests/support/knowledge_base.h"

#include <stdexcept>

DesktopFixture::DesktopFixture() = default;

DesktopFixture::~DesktopFixture()
{
    // Datasets hold no query; the connection closes before the folder goes.
    dm.SQLConectionBaseOstravelt().close();
}

bool conectarBaseConhecimento(TDMOstravelt& dm, const QString& arquivo)
{
    // Every argument after the file is fixed: the same user, charset and dialect text for each
    // test, and no extra objects.
    return dm.ConectarBase(QStringLiteral("Firebird"), QString(), arquivo, QStringLiteral("SYSDBA"),
                           QStringLiteral("masterkey"), QStringLiteral("ISO8859_1"), QStringLiteral("3"),
                           &dm.SQLConectionBaseOstravelt(), false, false, QString(), nullptr, nullptr);
}

QString DesktopFixture::conectarBaseConhecimento()
{
    const QString arquivo = copyOfKnowledgeBase(pastaBase_.path());
    // A failed connection says why only through the recording hooks, so their collected errors
    // become the exception text.
    if (!::conectarBaseConhecimento(dm, arquivo))
        throw std::runtime_error(("knowledge base not connected: " + ui.erros.join(QLatin1Char('\n'))).toStdString());
    return arquivo;
}
