#pragma once
// The configuration file Ostravelt.cfg in the program's folder: the knowledge-base
// connection, the saved source and target connection of every project and a few
// window settings. Opened anew for every read and write; nothing is cached.
#include <QString>

namespace secoes_cfg {
inline const QString kBaseOstravelt = QStringLiteral("BaseOstravelt");
inline const QString kBaseOrigem = QStringLiteral("BaseOstraveltOrg");      // + project id
inline const QString kBaseDestino = QStringLiteral("BaseOstraveltDest");    // + project id
inline const QString kConfig = QStringLiteral("ConfigOstravelt");
inline const QString kMaxNorm = QStringLiteral("ConfigOstraveltMaxNorm");
inline const QString kLinguagem = QStringLiteral("LinguagemOstravelt");
inline const QString kStyle = QStringLiteral("StyleOstravelt");
}  // namespace secoes_cfg

// The nine keys of a connection section, in the order they are written and read.
inline constexpr const char* kChavesConexao[9] = {
    "DriverName", "Host", "Database", "User_Name", "Password",
    "CharSet", "Dialeto", "WindowsAuthentication", "DriverVersao"};

class ConfigFile {
public:
    explicit ConfigFile(QString path);

    // Writes the nine keys of a connection section (values trimmed; user and password
    // scrambled). Raises IniError, writing nothing, when the file cannot be written or a
    // value holds a line break.
    void SetIni(const QString& sModulo, const QString& sDriverName, const QString& sHost,
                const QString& sDatabase, const QString& sUser_Name, const QString& sPassword,
                const QString& sCharSet, const QString& sDialeto, const QString& sWinAutentic,
                const QString& sDriverVersao) const;
    // Nine lines, each ended by CR LF, values as stored (user and password still scrambled).
    QString GetIni(const QString& _AModulo) const;
    void RemoveIni(const QString& sModulo) const;
    // The visual style name followed by CR LF.
    QString GetStyleIni() const;

    // Window settings kept by the desktop program.
    QString valor(const QString& secao, const QString& chave) const;
    void gravarValor(const QString& secao, const QString& chave, const QString& valor) const;

    const QString& path() const { return path_; }

private:
    QString path_;
};

// Section names of a project's saved connections.
QString SecaoOrigem(int conversaoId);
QString SecaoDestino(int conversaoId);
