#pragma once
// TfrmCreateTableForSQL ("Criar Tabela de SQL"): the tables of the current project defined
// by SQL queries on the source. Each definition has a name, a SELECT and a column list;
// from it the window creates the table in the target (dropping an existing one first when
// asked) and relates it to the project as a link whose source is the SELECT, with its
// field mapping. Every change stays in memory until a save ("&Salvar e Sair", or the save
// that starts "&Criar Tabela"); every showing reads the definitions again. The step-4 frame
// creates it once and shows it modally. GUI thread only.
#include "desktop/base/tfrm_comum.h"
#include "editors/code/tabelas_sql.h"

#include <QPointer>
#include <functional>
#include <memory>

class PainelResultadoConsulta;
class QListWidget;
class QMenu;
class QWidget;
class SqlEditor;
class TfrmAuxOcorrencia;
class TfrmCreateTableForSQLFields;
namespace Ui {
class TfrmCreateTableForSQL;
}

class TfrmCreateTableForSQL : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmCreateTableForSQL(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmCreateTableForSQL() override;

    // The names the step-4 target list shows (the drop test of "Recriar Tabela?").
    std::function<QStringList()> tabelasDestino;

    // The definitions of the current project read again (also at every show).
    void CarregarTabelas();
    void SelecionarTabela();

    // The list's menu.
    void NovaTabelaClick();
    void ExcluirTabelas();
    void ConfigurarCampos();
    void ExcluirConfiguracaoCampos();
    // "Executar SQL" (F9) and "Limpar SQL".
    void ExecutarSQL();
    void LimparSQL();
    // "&Salvar e Sair" saves with its message; "&Criar Tabela" saves without it and creates.
    void GravarConfiguracoes(bool mensagem);
    void btnSalvarSairClick();
    void btnCriarTabelaClick();

    TabelasSQL& dados() { return dados_; }
    QListWidget* lstTabelas() const;
    QWidget* pnCriarSQL() const;
    SqlEditor* MemoSQL() const;
    PainelResultadoConsulta* painelResultado() const;
    QMenu* popMenuTabelas() const { return popMenuTabelas_; }
    TfrmCreateTableForSQLFields* frmCampos() const { return frmCampos_; }
    TfrmAuxOcorrencia* frmAuxOcorrencia() const { return ocorrencia_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    DefinicaoTabelaSQL* definicaoAtual();
    QString nomeAtualSelecionado() const;
    void mostrarDefinicao(const DefinicaoTabelaSQL* d);
    void atualizarDicas();
    void esconderResultado();

    std::unique_ptr<Ui::TfrmCreateTableForSQL> ui_;
    TabelasSQL dados_;
    QString nomeAtual_;
    bool carregando_ = false;
    QMenu* popMenuTabelas_ = nullptr;
    TfrmCreateTableForSQLFields* frmCampos_ = nullptr;
    QPointer<TfrmAuxOcorrencia> ocorrencia_;
};
