#pragma once
// TfrmFromToSetting: the value mappings ("De/Para") of one table link of the current
// project, kept in VESK_FROMTO_SETTINGS through the data module's cdsFromToSettings. A
// record window (TfrmPadrao) with three tabs of settings: the receiving target fields, the
// lookup query with its compared and return fields, and the mapping kind with its compared
// fields, computed columns and condition. Saving checks the lists, asks before a change of
// structure, and marks the receiving fields of the link's field mapping with the mapping
// marker (or gives them back their plain behaviour when the mapping is inactive).
// FReconstroiTabSheet tells the caller, after the window closed, that the value-mapping
// tab must be rebuilt. GUI thread only.
#include "desktop/base/tfrm_padrao.h"
#include "dbaccess/catalog/catalog_grid_dataset.h"

#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class QMenu;
namespace Ui {
class TfrmFromToSetting;
}

class TfrmFromToSetting : public TfrmPadrao {
    Q_OBJECT
public:
    TfrmFromToSetting(TDMOstravelt& dm, int AVeskConversaoId, const QString& AListTabelasDest,
                      const QString& AListTabelasOrg, const QString& ATipoBaseDest, const QString& ATipoBaseOrig,
                      const QString& ATabelaDestinoDepara, const QString& ASQLOrigemDepara, int AConvTabelaId,
                      QWidget* parent = nullptr);
    ~TfrmFromToSetting() override;

    int FVeskConversaoId;
    QString FListTabelasDest;
    QString FListTabelasOrg;
    QString FTipoBaseDest;
    QString FTipoBaseOrig;
    QString FTabelaDestinoDepara;
    QString FSQLOrigemDepara;
    int FConvTabelaId;
    bool FReconstroiTabSheet = false;

    // The two test queries ("Executar SQL" of each sub-tab, F9 in their editors).
    void ExecutarSQLPesquisa();
    void ExecutarSQLCondicao();
    // "Testar Depara": the editor of the selected mapping, modal.
    void TestarDepara();

protected:
    void showEvent(QShowEvent* event) override;
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Painel;
    void criarMenus();
    void ligarComandos();
    void configurarCombos();
    void mostrarPrimeirasAbas();
    void preencherComboTabelas();
    QStringList camposDoLado(const QString& lado, const QString& tabelaOuSql);
    void CarregarCamposLista(QListWidget& lista, const QString& lado, const QString& coluna,
                             const QString& tabelaOuSql);
    void RecarregarCamposLista(const QString& sql, const QString& lado, QListWidget& lista, const QString& coluna);
    void AtualizarCamposLista(const QString& sql, const QString& lado, QListWidget& lista);
    void recarregarComparados();
    void listaClicada(QListWidget& lista, const QString& coluna, bool marcaReconstrucao);
    QString valorAtual(const QString& campo) const;
    QString ladoDoCombo(const QComboBox& combo) const;
    void executarSQL(Painel& painel);
    void agendarRecarregarRetorno();
    // Binds the panel's editor to the side its combo names; with carregarPalavras, loads
    // that side's keywords too (CarregarPalavrasChaveSQL).
    void ligarEditorAoLado(Painel& painel, bool carregarPalavras);
    // The two queries' texts of the row being edited into their editors.
    void mostrarSQLs();

    bool ValidarCamposDepara();
    bool ValidarCamposRetorno();
    bool ValidarPalavrasReservadas();
    bool ValidarCondicional();
    void marcarCamposDestino(int tabelaId, const QString& camposDestino, const QString& camposComparados, bool ativo);

    std::unique_ptr<Ui::TfrmFromToSetting> ui_;
    std::unique_ptr<Painel> painelPesquisa_;
    std::unique_ptr<Painel> painelCondicao_;
    QMenu* popGrid_ = nullptr;
    bool retornoPendente_ = false;
};

// Opens the value-mapping settings of a table link as the field-mapping tab's "Configuração"
// does: modal (open()), freed when it closes; aoFechar hears FReconstroiTabSheet.
struct ParametrosConfiguracaoDepara {
    int conversaoId = 0;
    QString tabelasDestino;   // the step's target list, one name a line
    QString tabelasOrigem;
    QString tipoBaseDestino;
    QString tipoBaseOrigem;
    QString tabelaDestino;    // the link's target table
    QString sqlOrigem;        // the link's source SQL or table
    int tabelaId = 0;         // the link
};
TfrmFromToSetting* AbrirConfiguracaoDepara(TDMOstravelt& dm, QWidget* pai, const ParametrosConfiguracaoDepara& p,
                                           std::function<void(bool reconstroi)> aoFechar);
