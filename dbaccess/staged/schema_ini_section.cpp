/*
 * Loads the folder's Schema.ini, sets five keys in the section named by the trimmed file name, and
 * saves it back.
 */
#include "dbaccess/staged/schema_ini_section.h"

#include "common/config/ini_file.h"
#include "common/files/folder_path.h"
#include "dbaccess/staged/staged_csv_schema.h"

void GravarSchemaIni(const QString& AArquivo, const QString& APasta, const QString& ACabecalho,
                     const QString& ADelimitador, const QString& ASimboloDecimal, const QString& AMaxLinhas,
                     const QString& AConjuntoCaracteres)
{
    const QString caminho = ArquivoSchemaIni(FolderWithSeparator(APasta));
    IniFile ini = IniFile::load(caminho);
    const QString secao = AArquivo.trimmed();
    const QString maximo = AMaxLinhas.trimmed();
    ini.setValue(secao, QStringLiteral("ColNameHeader"), ACabecalho.trimmed());
    ini.setValue(secao, QStringLiteral("Format"), QStringLiteral("Delimited(") + ADelimitador.trimmed() + QLatin1Char(')'));
    ini.setValue(secao, QStringLiteral("DecimalSymbol"), ASimboloDecimal.trimmed());
    // An empty rows-to-scan value is written as "0", which the CSV reader takes as "scan the whole
    // file".
    ini.setValue(secao, QStringLiteral("MaxScanRows"), maximo.isEmpty() ? QStringLiteral("0") : maximo);
    ini.setValue(secao, QStringLiteral("CharacterSet"), AConjuntoCaracteres.trimmed());
    // The saved file is writable only by its owner and readable by everyone.
    ini.save(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
