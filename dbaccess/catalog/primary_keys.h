#pragma once
// Reads the primary-key columns and the key's constraint name of a table from the
// catalogue of its kind, on the connection it is given (the caller picks the side's
// connection of the kind's layer). Table, schema and owner names reach the catalogue
// as bound parameters. Owner thread of the connection only.
#include "common/config/settings_reader.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class DbConnection;

// A failed lookup leaves a text that begins with "Erro:" in chaves.
struct ChavePrimaria {
    QString chaves;           // column names joined by ", "
    QString nomeConstraint;   // empty when the kind's query gives none
    bool falhou() const { return chaves.startsWith(QLatin1String("Erro:")); }
};

// How the rows of a key query are read.
enum class LeituraChave {
    CampoChave,          // CAMPO_CHAVE of every row
    CampoChaveEPkName,   // CAMPO_CHAVE of every row; PK_NAME of the last row
    PragmaSQLite,        // "name" of the rows whose "pk" is 1 or more, in key order
    ShowKeysMySQL,       // "Column_name" of the rows whose "Key_name" is PRIMARY
};

struct ConsultaChavePrimaria {
    QString sql;
    QList<QPair<QString, QVariant>> parametros;   // named placeholders and their values
    LeituraChave leitura = LeituraChave::CampoChave;
};

struct OpcoesChavePrimaria {
    QString ownerSybase;          // default owner of a Sybase table without one
    QString driverVersaoMySQL;    // DriverVersaoOrigem: "4" or "5"
    QString schemaMySQL;          // the database of the connection in question
    LeitorConfiguracao configuracao;
};

// The catalogue query of the kind; none for a kind without one (or a MySQL version
// other than "4" and "5").
std::optional<ConsultaChavePrimaria> MontarConsultaChavePrimaria(const QString& tipo, const QString& tabela,
                                                                 const OpcoesChavePrimaria& opcoes);

// GetChavePrimaria on the given connection. The MySQL schema is the connection's own
// database. Never raises for a failing query: the key list then holds the "Erro:" text.
ChavePrimaria GetChavePrimaria(const QString& tipo, const QString& tabela, DbConnection& conexao,
                               const QString& ownerSybase, const QString& driverVersaoMySQL,
                               const LeitorConfiguracao& configuracao);
