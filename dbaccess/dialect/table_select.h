#pragma once
// The SELECT that shows the rows of a table typed or picked in a window, in the form the
// side's kind accepts, and the id lookup of a target table of the current project.
// GetIdTabelaConversao reads the knowledge base (VESK_CONVERSAO_TABELAS) with bound
// parameters on the connection it is given; it raises ErroExecucaoSQL on failure.
#include "common/connection/database_kind.h"
#include "common/config/settings_reader.h"
#include "dbaccess/connection/sql_error.h"

#include <QString>
#include <functional>
#include <optional>

class DbConnection;

// Replaces the project's variables in a text (SubstituirVariaveisDefault for the current
// project on the knowledge base); raises what the substitution raises.
using SubstituidorVariaveis = std::function<QString(const QString& texto)>;

struct LadosSelect {
    QString tipoBaseOrigem;    // TipoBaseOrigem
    QString tipoBaseDestino;   // TipoBaseDestino
};

// lado "Origem" or "Destino" sets the class (the access layer of that side's kind, none
// for an unknown kind); any other side keeps the class the caller passed in.
QString GetSQLSelectTabela(const QString& tabela, const QString& lado, std::optional<Layer>& classe,
                           const LadosSelect& lados, const LeitorConfiguracao& configuracao,
                           const SubstituidorVariaveis& substituir);

// VESK_CONVERSAO_TABELAS_ID of the project's table whose target name equals the trimmed
// name; 0 when there is none; the first row's id when several match.
int GetIdTabelaConversao(const QString& tabela, int conversaoAtualId, DbConnection& baseConhecimento);
