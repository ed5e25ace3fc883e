/*
 * Builds the text shown or logged when a connection fails. modeloDoTipo picks a template for the
 * database kind: a header, a list of numbered hint lines and a closing phrase.
 * MontarDiagnosticoConexao joins that template around the driver's error text. Some hints depend
 * on the entry's program (desktop or service), its Windows-authentication flag and its driver
 * version. The helpers dicaBiblioteca and dicaFirewall give hint lines a shared wording, and each
 * kind that uses them passes the number for the position it places them at. Every line break is a
 * lone carriage return, and the text ends with the support address from the contacts header.
 */
#include "common/connection/connection_diagnostic.h"

#include "common/config/support_contacts.h"

#include <QStringList>

namespace {

// The single line separator of the whole diagnostic: the headers and MontarDiagnosticoConexao all
// end lines with it, so the text never mixes separators.
const QString CR = QStringLiteral("\r");

// Headers of the templates. Each already ends with CR, so the error text starts on its own line.
// H1 serves Firebird, SQL Server, Interbase, Excel, Paradox and any kind outside the switch. H3
// serves only Oracle, H4 only CSV, and H2 the rest.
const QString H1 = QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar Base de Dados ") + CR;
const QString H2 = QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Base de Dados ") + CR;
const QString H3 = QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Serviço ") + CR;
const QString H4 = QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar caminho ") + CR;

// Closing phrases, placed right before the support address with no separator: C1 ends in a space,
// while C2 and C3 end in a colon and a space. C3 is used only by Oracle and C2 only by SQLite.
const QString C1 = QStringLiteral("Dúvidas entre em contato no seguinte e-mail ");
const QString C2 = QStringLiteral("Dúvidas entre em contato no seguinte e-mail: ");
const QString C3 = QStringLiteral("Ainda com problema entre em contato no seguinte e-mail: ");

// The hint of a library the program loads, on this platform a Debian package: its line, the
// package that holds it, and how to install it on this workstation.
QStringList dicaBiblioteca(int numero, const QString& biblioteca, const QString& pacote)
{
    // The first line takes the hint number through %1 and the library through %2. The two lines
    // after it are indented so they read as part of the same numbered hint. Example:
    // dicaBiblioteca(3, "mdbtools", "libmdb3") gives a first line starting "3 - " and a last line
    // ending in "apt-get install libmdb3".
    return {QStringLiteral("%1 - Caso Retorne o erro de biblioteca não encontrada faz-se necessário a instalação da "
                           "biblioteca [%2]")
                .arg(numero)
                .arg(biblioteca),
            QStringLiteral("      Disponível no seguinte pacote do Debian: ") + pacote + QLatin1Char(' '),
            QStringLiteral("      Deverá instala-lo na estação que será feito a conexão: sudo apt-get install ") + pacote};
}

// A server's port closed by a firewall, on the server or on this workstation.
QString dicaFirewall(int numero, const QString& servidor, int porta)
{
    // arg fills the lowest remaining marker each time, so numero takes %1, porta takes %2 and
    // servidor takes %3. Example: dicaFirewall(5, "MySQL", 3306) gives "5 - Verifique ... a porta
    // do MySQL (3306 por padrão) está liberada."
    return QStringLiteral("%1 - Verifique no firewall (nftables/ufw) do servidor e desta estação se a porta do %3 "
                          "(%2 por padrão) está liberada.")
        .arg(numero)
        .arg(porta)
        .arg(servidor);
}

// One kind's template: the header line, the hint lines written one per line after "Possiveis
// Causa.", and the phrase that comes before the support address.
struct Modelo {
    QString cabecalho;
    QStringList dicas;
    QString fechamento;
};

// Chooses the template by the entry's kind. The hint numbers are written inside each string, so
// adding or removing a hint means renumbering the lines after it by hand.
Modelo modeloDoTipo(const DiagnosticoConexaoEntrada& e)
{
    // Only the SQL Server and ODBC templates read the program; the other kinds give the same text
    // to desktop and service.
    const bool servico = e.programa == Programa::Servico;
    switch (e.kind) {
    case DatabaseKind::Firebird:
        return {H1,
                {QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 QStringLiteral("2 - Verifique o Caminho da Base de Dados."),
                 QStringLiteral("3 - Verifique se a biblioteca cliente (libfbclient.so.2) é compativel com a Versão Instalada do Firebird."),
                 QStringLiteral("4 - Verifique se os pacotes libfbclient2 e libqt6sql6-ibase estão instalados (e firebird3.0-server-core para uma Base local)."),
                 dicaFirewall(5, QStringLiteral("Firebird"), 3050),
                 QStringLiteral("6 - Caso retorne o seguinte erro: Error while trying to open file. "),
                 QStringLiteral("      Verifique se o usuário que executa o Ostravelt tem permissão de leitura e escrita no arquivo da Base de Dados e na sua pasta. ")},
                C1};
    case DatabaseKind::SQLServer: {
        QStringList dicas = {
            QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
            QStringLiteral("2 - Verifique a Base de Dados Informada."),
            QStringLiteral("3 - Verifique se SQL Server o mesmo não existe instacia Exemplo: localhost/SQLExpress."),
            QStringLiteral("4 - Verifique em [SQL Server Configuration Manager] se os Protocolos TCP/IP Estão Habilitados."),
            QStringLiteral("5 - Nesta estação faz-se necessário o driver ODBC FreeTDS e o driver ODBC do Qt: sudo apt-get install tdsodbc libqt6sql6-odbc "),
            dicaFirewall(6, QStringLiteral("SQL Server"), 1433)};
        // Only the service gets a seventh entry, and it gets one even without Windows
        // authentication. In that case the appended string is empty, which shows as a blank line
        // before the closing.
        if (servico)
            dicas << (e.winAutentic ? QStringLiteral("7 - Recomenda-se utilizar a forma de autenticação por [SQL Server Autentication] para que o ServiceOstravelt conecte corretamente.")
                                    : QString());
        return {H1, dicas, C1};
    }
    case DatabaseKind::Interbase:
        return {H1,
                {QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 QStringLiteral("2 - Verifique o Caminho da Base de Dados."),
                 QStringLiteral("3 - Verifique se a biblioteca cliente (libfbclient.so.2, pacote libfbclient2) é compativel com a Versão Instalada do Interbase.")},
                C1};
    case DatabaseKind::Excel:
        // The version is compared after trimming, so " XLSX " also selects the libzip and
        // permission hints. Any other driver version, XLS included, gets only the path hint.
        if (e.driverVersao.trimmed() == QLatin1String("XLSX"))
            return {H1,
                    QStringList{QStringLiteral("1 - Verifique o Caminho do Arquivo Selecionado.")}
                        + dicaBiblioteca(2, QStringLiteral("libzip"), QStringLiteral("libzip4"))
                        + QStringList{QStringLiteral("3 - Verifique se o usuário que executa o Ostravelt tem permissão de leitura no arquivo e na sua pasta,"),
                                      QStringLiteral("      e se o arquivo é uma pasta de trabalho do Excel (.xlsx) sem senha. ")},
                    C1};
        return {H1, {QStringLiteral("1 - Verifique o Caminho do Arquivo Selecionado.")}, C1};
    case DatabaseKind::Access:
        return {H2,
                QStringList{QStringLiteral("1 - Verifique o Caminho do Banco de dados."),
                            QStringLiteral("2 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos.")}
                    + dicaBiblioteca(3, QStringLiteral("mdbtools"), QStringLiteral("libmdb3")),
                C1};
    case DatabaseKind::ODBC: {
        QStringList dicas = {QStringLiteral("1 - Verifique o Caminho do Banco de dados."),
                             QStringLiteral("2 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                             QStringLiteral("3 - Verifique as informações registradas no unixODBC (~/.odbc.ini, /etc/odbc.ini e os drivers em /etc/odbcinst.ini). ")};
        // The service gets two more lines about system-wide data sources; the second is indented
        // as a continuation of hint 4.
        if (servico)
            dicas << QStringLiteral("4 - Verifique se sua fonte de dados esta registrada como [DSN de Sistema] no arquivo /etc/odbc.ini.")
                  << QStringLiteral("    O [OstraveltService] irá validar conexões de ODBC registras na opção de [DSN de Sistema]. ");
        return {H2, dicas, C1};
    }
    case DatabaseKind::SyBase90:
        return {H2,
                {QStringLiteral("1 - Verifique se o Servidor Adaptive Server Anywhere Network Server Esta Iniciado."),
                 QStringLiteral("3 - Verifique o Nome do Servidor se o mesmo iniciado no Anywhere."),
                 QStringLiteral("4 - Verifique o Nome da Banco de dados."),
                 QStringLiteral("5 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 QStringLiteral("6 - Verifique se a Versão do SyBase instalada é a 9. ")},
                C1};
    case DatabaseKind::MySQL:
        return {H2,
                {QStringLiteral("1 - Verifique se o Servidor Esta Iniciado."),
                 QStringLiteral("2 - Verifique o Nome do Servidor."),
                 QStringLiteral("3 - Verifique o Nome do Banco de dados."),
                 QStringLiteral("4 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 dicaFirewall(5, QStringLiteral("MySQL"), 3306),
                 QStringLiteral("6 - Caso retorne erro de Permissão, você deverá liberar o acesso ao IP de origem da Conexão. Poderá executar "),
                 QStringLiteral("     o seguinte comando: GRANT ALL ON *.* to root@'IP DE ORIGEM' IDENTIFIED BY 'SENHA DO ROOT' ")},
                C1};
    case DatabaseKind::PostgreSQL:
        return {H2,
                {QStringLiteral("1 - Verifique o Nome do Servidor."),
                 QStringLiteral("2 - Verifique o Nome do Banco de dados."),
                 QStringLiteral("3 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 dicaFirewall(4, QStringLiteral("PostgreSQL"), 5432),
                 QStringLiteral("5 - Caso retorne erro de Permissão(Acesso Externo), você deverá liberar o acesso no Arquivo "),
                 QStringLiteral("     \"pg_hba.conf\" Localizado na pasta Data."),
                 QStringLiteral("6 - Caso retorne erro de Acesso à biblioteca libpq (libpq.so.5). Deverá Tomar as seguintes medidas: "),
                 QStringLiteral("     1° - Instale os pacotes libpq5 e libqt6sql6-psql: sudo apt-get install libpq5 libqt6sql6-psql "),
                 QStringLiteral("     2° - Caso a medida anterior não resolva, verifique se a biblioteca é encontrada: ldconfig -p | grep libpq "),
                 QStringLiteral("     3° - Certifique-se que o usuário que executa o Ostravelt tem permissão de leitura na pasta do programa. "),
                 QStringLiteral("     4° - Caso o erro continue, Entre em contato para maiores orientações. ")},
                C1};
    case DatabaseKind::Oracle:
        return {H3,
                {QStringLiteral("1 - Verifique o Nome do Serviço."),
                 QStringLiteral("2 - Verifique o IP e Porta Informados se os mesmos estão corretos."),
                 QStringLiteral("3 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 dicaFirewall(4, QStringLiteral("Oracle"), 1521),
                 QStringLiteral("5° - Faz necessário o Oracle Instant Client (Basic) para Linux 64 Bits, com o driver do Qt para Oracle (QOCI) ou o driver ODBC do Oracle."),
                 QStringLiteral("     5.1° - Faz necessário registrar a pasta do instantclient no carregador de bibliotecas: crie o arquivo "),
                 QStringLiteral("               /etc/ld.so.conf.d/oracle-instantclient.conf com o caminho da pasta (instantclient) e execute ldconfig; "),
                 QStringLiteral("6° - Caso esteja em uma estação de trabalho que não exista o Oracle instalado faz necessário instalar o instantclient:"),
                 QStringLiteral("     6.1° - Deverá criar a variável de ambiente ORACLE_HOME e informar o caminho da pasta instantclient."),
                 QStringLiteral("     6.2° - Deverá criar a variável de ambiente TNS_ADMIN e informar o caminho do arquivo tnsnames.ora."),
                 QStringLiteral("     6.3° - As variáveis ORACLE_HOME e TNS_ADMIN devem estar definidas no ambiente do Ostravelt (por exemplo em /etc/environment)."),
                 QStringLiteral("     6.4° - No Ostravelt informe o nome do serviço, IP e Porta criado no arquivo tnsnames.ora.")},
                C3};
    case DatabaseKind::SQLite:
        return {H2,
                {QStringLiteral("1 - Verifique o Caminho do Banco de dados se estão corretos."),
                 QStringLiteral("2 - Verifique se o banco de dados possui Senha e se estão Corretos."),
                 QStringLiteral("3 - Verifique se a biblioteca \"libsqlite3.so.0\" e o driver \"libqt6sql6-sqlite\" estão instalados e se o arquivo e sua pasta permitem leitura e escrita"),
                 QStringLiteral("    Caso não estejam instalados execute: sudo apt-get install libsqlite3-0 libqt6sql6-sqlite.")},
                C2};
    case DatabaseKind::CSV:
        return {H4, {QStringLiteral("1 - Verifique o Caminho Selecionado.")}, C1};
    case DatabaseKind::Paradox:
        // Paradox has no hints and no closing. MontarDiagnosticoConexao returns only the header
        // and the error for it, so these empty fields are never read.
        return {H1, {}, {}};
    }
    // Reached only for a kind value that no case names. It keeps the H1 header and the C1 closing
    // but lists no causes.
    return {H1, {}, C1};
}

}  // namespace

QString MontarDiagnosticoConexao(const DiagnosticoConexaoEntrada& e)
{
    const Modelo m = modeloDoTipo(e);
    // Driver texts may span lines; the diagnostic separates every line with a lone CR.
    QString erro = e.mensagemErro;
    // "\r\n" must be replaced first, because replacing lone "\n" first would turn each "\r\n" into
    // two CRs. Example: "a\r\nb\nc" becomes "a\rb\rc".
    erro.replace(QStringLiteral("\r\n"), CR).replace(QLatin1Char('\n'), CR);
    // Paradox stops here, so its text has no cause title, hints, closing or support address.
    if (e.kind == DatabaseKind::Paradox)
        return m.cabecalho + erro;
    // The header already ends with CR, so the error sits on the second line and the cause title
    // follows on its own line.
    QString texto = m.cabecalho + erro + CR + QStringLiteral("Possiveis Causa.") + CR;
    // Each hint is written in template order followed by CR, including empty ones.
    for (const QString& dica : m.dicas)
        texto += dica + CR;
    // The closing phrase and the address share the last line, which has no trailing CR.
    return texto + m.fechamento + QLatin1String(kEmailSuporte);
}
