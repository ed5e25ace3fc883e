/*
 * Thin layer over IniFile that keeps only the file path; each method loads the file fresh, reads
 * or changes it and, when changed, saves it before returning, so nothing is cached between calls.
 * The connection methods work on the nine keys of kChavesConexao. SetIni writes them from its
 * arguments and GetIni reads them back in the same order. Only the user name and the password go
 * through CodificarTexto, and reading does not reverse it.
 */
#include "common/config/config_file.h"

#include "common/config/ini_file.h"
#include "common/config/scrambler.h"

#include <QStringList>

ConfigFile::ConfigFile(QString path) : path_(std::move(path)) {}

void ConfigFile::SetIni(const QString& sModulo, const QString& sDriverName, const QString& sHost,
                        const QString& sDatabase, const QString& sUser_Name, const QString& sPassword,
                        const QString& sCharSet, const QString& sDialeto, const QString& sWinAutentic,
                        const QString& sDriverVersao) const
{
    // Index i must match kChavesConexao[i]: entries 3 and 4 (User_Name, Password) are the
    // scrambled ones, so reordering either list stores values under the wrong keys.
    const QString valores[9] = {sDriverName.trimmed(),
                                sHost.trimmed(),
                                sDatabase.trimmed(),
                                CodificarTexto(sUser_Name.trimmed()),
                                CodificarTexto(sPassword.trimmed()),
                                sCharSet.trimmed(),
                                sDialeto.trimmed(),
                                sWinAutentic.trimmed(),
                                sDriverVersao.trimmed()};
    // All nine setValue calls change only the loaded copy and come before the single save, so an
    // IniError from any of them leaves the file on disk untouched.
    IniFile ini = IniFile::load(path_);
    const QString secao = sModulo.trimmed();
    for (int i = 0; i < 9; ++i)
        ini.setValue(secao, QLatin1String(kChavesConexao[i]), valores[i]);
    ini.save(path_);
}

QString ConfigFile::GetIni(const QString& _AModulo) const
{
    const IniFile ini = IniFile::load(path_);
    QString texto;
    // A missing key still yields an empty value followed by CR LF, so the text always has nine
    // lines in key order, e.g. an absent section gives nine bare "\r\n".
    for (const char* chave : kChavesConexao)
        texto += ini.value(_AModulo, QLatin1String(chave)) + QStringLiteral("\r\n");
    return texto;
}

void ConfigFile::RemoveIni(const QString& sModulo) const
{
    IniFile ini = IniFile::load(path_);
    // An absent section returns without saving, so the file is neither rewritten nor created.
    if (!ini.hasSection(sModulo))
        return;
    ini.removeSection(sModulo);
    ini.save(path_);
}

QString ConfigFile::GetStyleIni() const
{
    // With no Style key the result is just "\r\n".
    return IniFile::load(path_).value(secoes_cfg::kStyle, QStringLiteral("Style")) + QStringLiteral("\r\n");
}

QString ConfigFile::valor(const QString& secao, const QString& chave) const
{
    return IniFile::load(path_).value(secao, chave);
}

void ConfigFile::gravarValor(const QString& secao, const QString& chave, const QString& valor) const
{
    IniFile ini = IniFile::load(path_);
    ini.setValue(secao, chave, valor);
    ini.save(path_);
}

// Example: SecaoOrigem(7) gives "BaseOstraveltOrg7" and SecaoDestino(7) gives
// "BaseOstraveltDest7".
QString SecaoOrigem(int conversaoId) { return secoes_cfg::kBaseOrigem + QString::number(conversaoId); }
QString SecaoDestino(int conversaoId) { return secoes_cfg::kBaseDestino + QString::number(conversaoId); }
