#pragma once
// The rows of a project's input form of variables (VESK_VARIAVEIS_FORM): the active rows
// of the public variables and of the project's, with their variable's type and value, and
// the rules the form (TfrmAuxFormVar) is built by: which control a row gets and how high
// the window opens for a number of rows. No widgets.
#include <QList>
#include <QString>

class DbConnection;

struct LinhaFormVariavel {
    int formId = 0;             // VESK_VARIAVEIS_FORM_ID
    int variavelId = 0;         // VESK_VARIAVEIS_ID
    QString label;              // trimmed
    int tipoPesquisa = 0;       // 1 source, 2 target, 0 none (NULL)
    QString sqlPesquisa;
    QString campoRetorno;       // trimmed
    int ordem = 0;
    QString multiSelecao;       // "S" / "N"
    bool obrigatorio = false;
    QString hint;
    QString listaTabelas;       // "S" / "N"
    QString tipoValor;          // the variable's C, N, I, D, S, R
    QString valor;              // the variable's value, trimmed
    int projeto = 0;            // the variable's project; 0: none
    QString nome;               // the variable's name, trimmed
};

// The active rows whose variable is public or the project's, by their order. Raises
// ErroBaseConhecimento.
QList<LinhaFormVariavel> LerLinhasFormVariaveis(DbConnection& kb, int projeto);

// The control a row gets on the form.
enum class ControleFormVariavel {
    SelecaoMultipla,   // check combo over the lookup's rows
    Pesquisa,          // lookup combo over the lookup's rows, one value
    ListaTabelas,      // combo of the side's tables
    Texto,             // C and R
    Inteiro,           // I
    Data,              // D
    Numero,            // N
    Nenhum             // the label alone
};
ControleFormVariavel EscolherControle(const LinhaFormVariavel& linha);

// When the form opens by itself, as the variables windows say it: on entering step 4, only
// while the option of Ferramentas > Opções > Geral is ticked (off by default).
QString QuandoAbreFormVariaveis();

// The window's height for n rows (the bottom panel's height included where it counts);
// alturaProjetada for one row or none.
int AlturaFormVariaveis(int linhas, int alturaProjetada, int alturaRodape);

// GetProximaOrdem: the order after the highest one of the rows of the public variables
// and of the project's variables (1 when there is none). Raises ErroBaseConhecimento.
int GetProximaOrdem(DbConnection& kb, int projeto);
