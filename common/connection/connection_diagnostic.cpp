#include "common/connection/connection_diagnostic.h"

#include "common/config/support_contacts.h"

#include <QStringList>

namespace {

const QString CR = QStringLiteral("\r");

const QString H1 = QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar Base de Dados ") + CR;
const QString H2 = QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Base de Dados ") + CR;
const QString H3 = QStringLiteral("Atenção Ocorreu o Seguinte exceção ao Conectar Serviço ") + CR;
const QString H4 = QStringLiteral("Atenção Ocorreu o Seguinte Erro ao Conectar caminho ") + CR;

const QString C1 = QStringLiteral("Dúvidas entre em contato no seguinte e-mail ");
const QString C2 = QStringLiteral("Dúvidas entre em contato no seguinte e-mail: ");
const QString C3 = QStringLiteral("Ainda com problema entre em contato no seguinte e-mail: ");

const QString kLinhaAccessRuntime = QStringLiteral("      Disponível no seguinte Link: ") + QLatin1String(kUrlAccessRuntime)
    + QLatin1Char(' ');
const QString kLinhaBaixarRuntime = QStringLiteral(
    "      Deverá baixar o seguinte arquivo [AccessRuntime.exe] e deverá instala-lo na estação que será feito a conexão.");
const QString kLinhaProvedorAce = QStringLiteral(
    "3 - Caso Retorne o erro de Provedor não encontrado faz-se necessário a Atualização do [Microsoft.ACE]");

struct Modelo {
    QString cabecalho;
    QStringList dicas;
    QString fechamento;
};

Modelo modeloDoTipo(const DiagnosticoConexaoEntrada& e)
{
    const bool servico = e.programa == Programa::Servico;
    switch (e.kind) {
    case DatabaseKind::Firebird:
        return {H1,
                {QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 QStringLiteral("2 - Verifique o Caminho da Base de Dados."),
                 QStringLiteral("3 - Verifique se a DLL(fbcliente) é compativel com a Versão Instalada do Firebird."),
                 QStringLiteral("4 - Verifique se a DLL(fbcliente) encontra-se disponível na System32 e/ou SysWOW64."),
                 QStringLiteral("5 - Verifique na Firewall do Windows se a porta 3050 a mesma esta com permissão."),
                 QStringLiteral("6 - Caso retorne o seguinte erro: Error while trying to open file. "),
                 QStringLiteral("      Tente abrir a aplicação clicando com o botão direito do mouse sobre o atalho e mande executar como administrador. ")},
                C1};
    case DatabaseKind::SQLServer: {
        QStringList dicas = {
            QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
            QStringLiteral("2 - Verifique a Base de Dados Informada."),
            QStringLiteral("3 - Verifique se SQL Server o mesmo não existe instacia Exemplo: localhost/SQLExpress."),
            QStringLiteral("4 - Verifique em [SQL Server Configuration Manager] se os Protocolos TCP/IP Estão Habilitados."),
            QStringLiteral("5 - Caso esteja executando de uma estação de Trabalho que não seja o Servidor, faz necessário a Instalação do [SQL Server Native Client(sqlnclix64 e/ou sqlnclix32)] "),
            QStringLiteral("6 - Verifique na Firewall do Windows se a mesma esta bloqueando o Acesso ao SQL Server.")};
        if (servico)
            dicas << (e.winAutentic ? QStringLiteral("7 - Recomenda-se utilizar a forma de autenticação por [SQL Server Autentication] para que o ServiceOstravelt conecte corretamente.")
                                    : QString());
        return {H1, dicas, C1};
    }
    case DatabaseKind::Interbase:
        return {H1,
                {QStringLiteral("1 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 QStringLiteral("2 - Verifique o Caminho da Base de Dados."),
                 QStringLiteral("3 - Verifique se a DLL(GDS32) é compativel com a Versão Instalada do Interbase.")},
                C1};
    case DatabaseKind::Excel:
        if (e.driverVersao.trimmed() == QLatin1String("XLSX"))
            return {H1,
                    {QStringLiteral("1 - Verifique o Caminho do Arquivo Selecionado."),
                     QStringLiteral("2 - Caso Retorne o erro de Provedor não encontrado faz-se necessário a Atualização do [Microsoft.ACE]"),
                     kLinhaAccessRuntime, kLinhaBaixarRuntime,
                     QStringLiteral("3 - Além de instalar o [AccessRuntime.exe] deverá instalar o [AccessDatabaseEngine.exe] disponível no seguinte link:"),
                     QStringLiteral("      ") + QLatin1String(kUrlAccessDatabaseEngine) + QLatin1Char(' ')},
                    C1};
        return {H1, {QStringLiteral("1 - Verifique o Caminho do Arquivo Selecionado.")}, C1};
    case DatabaseKind::Access:
        return {H2,
                {QStringLiteral("1 - Verifique o Caminho do Banco de dados."),
                 QStringLiteral("2 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 kLinhaProvedorAce, kLinhaAccessRuntime, kLinhaBaixarRuntime},
                C1};
    case DatabaseKind::ODBC: {
        QStringList dicas = {QStringLiteral("1 - Verifique o Caminho do Banco de dados."),
                             QStringLiteral("2 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                             QStringLiteral("3 - Verifique as informações registradas no ODBC(32/64) do Windows. ")};
        if (servico)
            dicas << QStringLiteral("4 - Verifique se sua fonte de dados esta registrada no ODBC(32/64) na opção de [DSN de Sistema].")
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
                 QStringLiteral("5 - Verifique na Firewall do Windows se a mesma esta bloqueando o Acesso a Porta do MySQL."),
                 QStringLiteral("6 - Caso retorne erro de Permissão, você deverá liberar o acesso ao IP de origem da Conexão. Poderá executar "),
                 QStringLiteral("     o seguinte comando: GRANT ALL ON *.* to root@'IP DE ORIGEM' IDENTIFIED BY 'SENHA DO ROOT' ")},
                C1};
    case DatabaseKind::PostgreSQL:
        return {H2,
                {QStringLiteral("1 - Verifique o Nome do Servidor."),
                 QStringLiteral("2 - Verifique o Nome do Banco de dados."),
                 QStringLiteral("3 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 QStringLiteral("4 - Verifique na Firewall do Windows se a mesma esta bloqueando o Acesso a Porta do PostgreSQL."),
                 QStringLiteral("5 - Caso retorne erro de Permissão(Acesso Externo), você deverá liberar o acesso no Arquivo "),
                 QStringLiteral("     \"pg_hba.conf\" Localizado na pasta Data."),
                 QStringLiteral("6 - Caso retorne erro de Acesso ao Arquivo libpq.dll. Deverá Tomar as seguintes medidas: "),
                 QStringLiteral("     1° - Declare o caminho da basta [bin] nas variaveis de ambiente(path) do Windows. "),
                 QStringLiteral("     2° - Caso a medida anterior não resolva, Copie as DLL da pasta [bin] para a pasta System32 e/ou SysWOW64. "),
                 QStringLiteral("     3° - Certifique-se que o Ostravelt esteja instalado na unidade \"C:\\\" "),
                 QStringLiteral("     4° - Caso esteja usando a versão 64 Bits do Postgres. Entre em contato para maiores orientações. ")},
                C1};
    case DatabaseKind::Oracle:
        return {H3,
                {QStringLiteral("1 - Verifique o Nome do Serviço."),
                 QStringLiteral("2 - Verifique o IP e Porta Informados se os mesmos estão corretos."),
                 QStringLiteral("3 - Verifique o Usuário e Senha do Banco de Dados se estão Corretos."),
                 QStringLiteral("4 - Verifique na Firewall do Windows se a mesma esta bloqueando o Acesso a Porta do Oracle."),
                 QStringLiteral("5° - Caso esteja usando a versão 64 Bits do Oracle. Faz necessário a utilização do Client(instantclient) 32 Bits."),
                 QStringLiteral("     5.1° - Caso esteja utilizando o Ostravelt onde esta instalado o Oracle Faz necessário Adicionar no "),
                 QStringLiteral("               Path do windows a pasta (instantclient); "),
                 QStringLiteral("6° - Caso esteja em uma estação de trabalho que não exista o Oracle instalado faz necessário instalar o instantclient 32 bits:"),
                 QStringLiteral("     6.1° - Deverá criar a variável de ambiente ORACLE_HOME e informar o caminho da pasta instantclient."),
                 QStringLiteral("     6.2° - Deverá criar a variável de ambiente TNS_ADMIN e informar o caminho do arquivo tnsnames.ora."),
                 QStringLiteral("     6.3° - Na variável PATH do windows deverá informar a váriavel TNS_ADMIN da seguinte forma ;%TNS_ADMIN%."),
                 QStringLiteral("     6.4° - No Ostravelt informe o nome do serviço, IP e Porta criado no arquivo tnsnames.ora.")},
                C3};
    case DatabaseKind::SQLite:
        return {H2,
                {QStringLiteral("1 - Verifique o Caminho do Banco de dados se estão corretos."),
                 QStringLiteral("2 - Verifique se o banco de dados possui Senha e se estão Corretos."),
                 QStringLiteral("3 - Verifique se a \"sqlite*.dll\" e o arquivo \"sqlite*.def\" estão no System32 e/ou SysWow64\""),
                 QStringLiteral("    Caso não esteja efetue o download em ") + QLatin1String(kUrlSQLiteDownload) + QLatin1Char('.')},
                C2};
    case DatabaseKind::CSV:
        return {H4, {QStringLiteral("1 - Verifique o Caminho Selecionado.")}, C1};
    case DatabaseKind::Paradox:
        return {H1, {}, {}};
    }
    return {H1, {}, C1};
}

}  // namespace

QString MontarDiagnosticoConexao(const DiagnosticoConexaoEntrada& e)
{
    const Modelo m = modeloDoTipo(e);
    // Driver texts may span lines; the diagnostic separates every line with a lone CR.
    QString erro = e.mensagemErro;
    erro.replace(QStringLiteral("\r\n"), CR).replace(QLatin1Char('\n'), CR);
    if (e.kind == DatabaseKind::Paradox)
        return m.cabecalho + erro;
    QString texto = m.cabecalho + erro + CR + QStringLiteral("Possiveis Causa.") + CR;
    for (const QString& dica : m.dicas)
        texto += dica + CR;
    return texto + m.fechamento + QLatin1String(kEmailSuporte);
}
