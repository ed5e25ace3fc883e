#pragma once
// Variables and input-form rows written straight into a test's knowledge base, for the
// tests of the variables windows, the input-form designer and the input form.
#include <QString>

class DbConnection;

// A variable of the project (0: public); group 0 follows the project (2 with one, 1
// without). Returns its id.
int InserirVariavelKb(DbConnection& kb, const QString& nome, const QString& tipo, const QString& valor, int projeto,
                      int grupo = 0);

// An input-form row: its variable and the settings that differ from a plain text line.
struct LinhaFormDeTeste {
    int variavelId;
    const char* label;
    int ordem;
    int lado = 0;              // VESK_VARIAVEIS_FORM_TYPE_FIND; 0: NULL
    const char* sql = "";      // "": NULL
    const char* retorno = "";  // "": NULL
    const char* multi = "N";
    const char* listaTabelas = "N";
    const char* obrigatorio = "N";
    const char* ativo = "S";
    const char* hint = "";
};

void InserirLinhaFormKb(DbConnection& kb, const LinhaFormDeTeste& linha);
