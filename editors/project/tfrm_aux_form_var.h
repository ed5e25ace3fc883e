#pragma once
// TfrmAuxFormVar ("Configurações Iniciais - Variáveis"): the input form of a project's
// variables, built from the active rows of its design (VESK_VARIAVEIS_FORM): one line per
// row, a label and the control the row's settings choose (text, number, integer, date,
// a lookup of one or several values run on the project's open source or target
// connection, or the list of a side's tables). Ok checks the required values and writes
// every value back into its variable, in one transaction; Fechar asks before leaving
// required values empty; Esc leaves at once. Nothing is written but by Ok.
// GUI thread only; the lookups run on the data module's wizard connections.
#include "desktop/base/tfrm_comum.h"
#include "editors/project/linhas_form_variaveis.h"

#include <QMap>
#include <memory>

class QGridLayout;
namespace Ui {
class TfrmAuxFormVar;
}

class TfrmAuxFormVar : public TfrmComum {
    Q_OBJECT
public:
    TfrmAuxFormVar(TDMOstravelt& dm, int _AVeskConversaoId, const QString& _ATipoBaseDest,
                   const QString& _ATipoBaseOrig, QWidget* parent = nullptr);
    ~TfrmAuxFormVar() override;

    // Builds the form (behind the wait window). A lookup that cannot run, or a date
    // variable whose value is no date, raises: the caller then does not open the window.
    // Without active rows it warns and leaves the form empty.
    void MontarForm();

    // "&Ok": required values and values fitting their types, then every value written.
    void btnGravarClick();
    // "&Fechar": leaves, asking first when required values are empty.
    void btnFecharClick();

    // Puts a control that already lies on the grid panel into a cell (column 0 .. 1, row
    // 0 .. the rows created); with substituir, a control already there leaves the cell.
    void PosicionarControleGrid(QWidget* controle, int coluna, int linha, int colunas, int linhas, bool substituir);

    QWidget* gridPanelVar() const;
    const QList<LinhaFormVariavel>& linhas() const { return linhas_; }
    // The value field of a variable ("Value" + id) and its text.
    static QString nomeCampo(int variavelId) { return QStringLiteral("Value") + QString::number(variavelId); }
    QString valorCampo(int variavelId) const { return cdsVariaveisValues.value(nomeCampo(variavelId)); }

private:
    struct ResultadoPesquisa {
        QStringList campos;
        QList<QStringList> linhas;
        int colunaRetorno = -1;
    };

    void CriarLinhasGrid(int quantidade);
    void CriarCamposValores();
    QWidget* criarControle(const LinhaFormVariavel& linha);
    ResultadoPesquisa CarregarDadosPesquisa(const LinhaFormVariavel& linha);
    QStringList CarregarListaTabelas(int lado);
    void definirValor(int variavelId, const QString& valor) { cdsVariaveisValues.insert(nomeCampo(variavelId), valor); }
    QStringList obrigatoriosVazios() const;

    std::unique_ptr<Ui::TfrmAuxFormVar> ui_;
    QGridLayout* grade_;
    int FVeskConversaoId;
    QString FTipoBaseOrig;
    QString FTipoBaseDest;
    QList<LinhaFormVariavel> linhas_;
    int linhasGrade_ = 0;
    // cdsVariaveisValues: the one record of values, by field name ("Value17").
    QMap<QString, QString> cdsVariaveisValues;
};

// Builds the form for the project and opens it (window-modal, deleted when it closes);
// an error while building reaches the caller and no window opens.
TfrmAuxFormVar* AbrirFormVariaveis(TDMOstravelt& dm, int projeto, const QString& tipoBaseDestino,
                                   const QString& tipoBaseOrigem, QWidget* parent);
