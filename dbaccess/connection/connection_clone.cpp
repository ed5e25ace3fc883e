/*
 * Opens new connections that copy an existing connection's layer, settings and driver
 * configuration, so a thread can work on a connection of its own. CopiarConexao takes a value
 * snapshot of the source. ClonarConexao and ClonarConexaoZeos build and open a DbConnection from
 * that snapshot, each handling its own layers. Only a dbExpress clone gets ATag appended to its
 * names.
 */
#include "dbaccess/connection/connection_clone.h"

#include "common/connection/db_connection.h"

namespace {

// If open throws, the unique_ptr frees the new connection as the exception leaves.
std::unique_ptr<DbConnection> abrirClone(const CopiaConexao& origem, const QString& nome, DriverConfiguration driver)
{
    auto clone = std::make_unique<DbConnection>(origem.layer, nome);
    clone->driverConfiguration() = std::move(driver);
    clone->open(origem.settings);   // raises with the driver's text
    return clone;
}

}  // namespace

CopiaConexao CopiarConexao(const DbConnection& AConexao)
{
    return {AConexao.layer(), AConexao.nome(), AConexao.settings(), AConexao.driverConfiguration()};
}

std::unique_ptr<DbConnection> ClonarConexao(const CopiaConexao& AConexao, int ATag)
{
    switch (AConexao.layer) {
    case Layer::DbExpress: {
        DriverConfiguration driver = AConexao.driver;
        // Appending ATag gives each dbExpress clone its own connection name: "FBConnection" with
        // tag 10 becomes "FBConnection10".
        driver.connectionName += QString::number(ATag);
        return abrirClone(AConexao, AConexao.nome + QString::number(ATag), std::move(driver));
    }
    case Layer::Ado:
        return abrirClone(AConexao, AConexao.nome, AConexao.driver);
    // A Zeos source falls through to null; ClonarConexaoZeos handles that layer.
    case Layer::Zeos:
        break;
    }
    return nullptr;
}

std::unique_ptr<DbConnection> ClonarConexao(const DbConnection& AConexao, int ATag)
{
    return ClonarConexao(CopiarConexao(AConexao), ATag);
}

std::unique_ptr<DbConnection> ClonarConexaoZeos(const CopiaConexao& AConexao, int)
{
    if (AConexao.layer != Layer::Zeos)
        return nullptr;
    return abrirClone(AConexao, AConexao.nome, AConexao.driver);
}

std::unique_ptr<DbConnection> ClonarConexaoZeos(const DbConnection& AConexao, int)
{
    // Passes 0 because the integer is ignored.
    return ClonarConexaoZeos(CopiarConexao(AConexao), 0);
}
