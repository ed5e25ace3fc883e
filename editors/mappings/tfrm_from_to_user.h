#pragma once
// TfrmFromToUser ("De/Para"): the value-mapping editor of one value mapping. It lists
// every distinct key of the mapping's source with its number of rows (the mapping table,
// cxGridFromTo), the rows of the lookup query beside it (cxGridFind), and links each key
// to a lookup row automatically ("&Automático") or by hand; the links are saved as a
// value-mapping file whose path the mapping keeps for conversions, and a saved file can be
// loaded back onto a freshly loaded table and checked against the lookup list.
// Opened modally by the settings window's "Testar Depara" and as a page of the window of
// all mappings (TfrmFromToAll). The lists stay empty until the user asks for them.
// Long work runs on the GUI thread behind the wait window. GUI thread only.
#include "desktop/base/tfrm_comum.h"
#include "dbaccess/catalog/catalog_grid_dataset.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TabelaDepara;
struct ConfiguracaoDepara;
namespace Ui {
class TfrmFromToUser;
}

class TfrmFromToUser : public TfrmComum {
    Q_OBJECT
public:
    TfrmFromToUser(TDMOstravelt& dm, int AFromToSettingId, int AConversaoId, const QString& ATipoBaseDest,
                   const QString& ATipoBaseOrig, QWidget* parent = nullptr);
    ~TfrmFromToUser() override;

    int FFromToSettingId = 0;
    int FConversaoId = 0;
    QString FTipoBaseDest;
    QString FTipoBaseOrig;
    QString FFieldFind;   // the lookup list's first column, set by a search
    QString FFieldGet;    // the mapping's return-field list

    // The caption (the mapping's name), the tag (its table link) and the saved-path panel.
    void GetRefreshInfoForm();
    // The table link the editor belongs to (the form's Tag); 0 when unknown.
    int tag() const { return tag_; }

    // AtualizarDepara: tipoComparacao 0 "Igual", 1 "Contém", 2 none.
    void AtualizarDepara(int AFromToSettingId, bool carregar, const QString& simbolo, int tipoComparacao,
                         bool automatico);

    // The commands, as the buttons and menus run them.
    void btnAutomaticoClick();
    void AtualizarDadosGrid();
    void VincularValor();
    void VincularTodos();
    void LimparVinculos();
    void SalvarArquivoDepara();
    void CarregarArquivoDeparaGrid(bool escolherArquivo);
    void CompararArquivoDepara();
    void GravarCaminhoDepara(const QString& caminho);
    void LimparCaminhoDepara();
    void PesquisarLista();
    void AlternarMultiSelect(bool ligado);
    // "Variáveis de Entrada": the variables window of the project (both groups), modal; the
    // lookup query may name them.
    void AbrirVariaveis();

    TabelaDepara& tabela() const { return *tabela_; }
    // The lookup list's rows (null before the first query).
    QAbstractItemModel* listaPesquisa() const { return pesquisa_; }
    // The moment that links take (tests fix it).
    void setRelogio(std::function<QDateTime()> relogio) { relogio_ = std::move(relogio); }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void criarMenus();
    void ligarComandos();
    void CarregarDepara(const ConfiguracaoDepara& c, int tipoComparacao, bool automatico, const QString& simbolo);
    void CarregarGridPesquisa(const QString& sql, const QString& lado);
    void atualizarRetorno();
    void ajustarColunasDepara();
    void irParaPrimeira();
    int linhaAtualTabela() const;       // position in the mapping table, -1 when none
    int linhaAtualPesquisa() const;     // row of the lookup list, -1 when none
    bool multiSelect() const;
    bool pesquisaComDados() const;
    QString simbolo() const;
    void reposicionarDepoisDeVincular(int idLembrado);
    QDateTime agora() const { return relogio_ ? relogio_() : QDateTime::currentDateTime(); }

    std::unique_ptr<Ui::TfrmFromToUser> ui_;
    TabelaDepara* tabela_;
    ConjuntosNavegacao conjuntos_;
    ConjuntoDadosGrade* pesquisa_ = nullptr;
    bool tabelaAberta_ = false;
    int tag_ = 0;
    QString sqlPesquisa_;
    QString ladoPesquisa_ = QStringLiteral("Destino");
    std::function<QDateTime()> relogio_;
    QMenu* popGridFromTo_ = nullptr;
    QMenu* popGridFind_ = nullptr;
    QMenu* popPesquisa_ = nullptr;
    QMenu* popCarregar_ = nullptr;
    QMenu* popCaminho_ = nullptr;
    QAction* actMultiSelect_ = nullptr;
    QAction* actCopiarSql_ = nullptr;
};
