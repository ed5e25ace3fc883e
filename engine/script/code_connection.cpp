/*
 * Reads one value for the script's comparison function. The side's kind name picks its access
 * layer, and the layer picks that side's connection and the layer's one reusable query.
 * LerPrimeiroValor then runs the SQL on them. A read on the target first calls antesDoDestino.
 */
#include "engine/script/code_connection.h"

#include "common/connection/database_kind.h"

#include <stdexcept>

TCodeConnection::TCodeConnection(QString nome) : nome_(std::move(nome)) {}

TCodeConnection::~TCodeConnection()
{
    // Releases the queries while the connections they were made on still exist.
    ClearConnections();
}

void TCodeConnection::ClearConnections()
{
    FSQLQuery.liberar();
    FAdoQry.liberar();
    FZQry.liberar();
    SQLConnectionOr = SQLConnectionDs = AdoConnectionOr = AdoConnectionDs = ZConnectonOr = ZConnectonDs = nullptr;
}

QVariant TCodeConnection::ValorPrimeiraLinha(bool destino, const QString& sql, const QString& campo)
{
    const QString& tipo = destino ? TypeConnectionDs : TypeConnectionOr;
    // A kind name with no access layer is refused before any connection is touched.
    const std::optional<Layer> camada = LayerOfName(tipo);
    if (!camada)
        throw std::runtime_error(QStringLiteral("Tipo de base de dados desconhecido: '%1'").arg(tipo).toStdString());
    DbConnection* conexao = nullptr;
    ConsultaComparacao* consulta = nullptr;
    // Source and target of one layer share that layer's query; only the connection differs.
    switch (*camada) {
    case Layer::DbExpress:
        conexao = destino ? SQLConnectionDs : SQLConnectionOr;
        consulta = &FSQLQuery;
        break;
    case Layer::Ado:
        conexao = destino ? AdoConnectionDs : AdoConnectionOr;
        consulta = &FAdoQry;
        break;
    case Layer::Zeos:
        conexao = destino ? ZConnectonDs : ZConnectonOr;
        consulta = &FZQry;
        break;
    }
    if (!conexao)
        throw std::runtime_error(QStringLiteral("Nenhuma conexão de %1 foi informada ao script.")
                                     .arg(destino ? QStringLiteral("destino") : QStringLiteral("origem"))
                                     .toStdString());
    if (destino && antesDoDestino)
        antesDoDestino();
    return LerPrimeiroValor(*consulta, *camada, *conexao, sql, campo);
}
