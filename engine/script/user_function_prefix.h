#pragma once
// The user-function prefix put in front of every script of a project: a forward
// declaration of every user function the project sees (public ones and its own), then
// their bodies, then GetIdCurrentConnection returning the script object's number. Also
// the list of the other user functions' names by which the editors' compile recognises
// them. Read from VESK_FUNCOES on the knowledge-base connection given.
#include "common/connection/db_connection.h"

#include <QString>
#include <vector>

// Where each user function sits in the prefix, so that a compile message can name it.
struct TrechoPrefixo {
    int inicio = 0;
    int fim = 0;
    QString funcao;
};

struct MapaPrefixo {
    std::vector<TrechoPrefixo> trechos;
    // The forward declaration of the function being edited, which its new body may change.
    int forwardEditadaInicio = -1;
    int forwardEditadaFim = -1;
};

// The text of the query of one pass (1: bodies, 2: forward declarations); its one
// parameter is :VESK_CONVERSAO_ID.
QString MontarSQLFuncoes(int functionId, int kind, int pass);

// Kind 1: the prefix (and its map); kind 2: the "<F>name</F>" list of the other functions.
// Raises DbConnectionError when the knowledge base cannot be read.
QString MontarCodigoFuncoes(int convId, int kind, int functionId, DbConnection& conexao, int idConnection,
                            MapaPrefixo* mapa = nullptr);
