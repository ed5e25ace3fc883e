#pragma once
// TfrmMostraAtualizacoes (frmMostraAtualizacoes): the knowledge base's version history.
// Right after a connection it lists the steps the upgrade has just applied (the upgrade
// writes them here as its observer); from the menu it lists the whole history. From its
// pop-up menu a step can be run again at the next connection, or a failed one marked as
// done. One instance for the program, kept by whoever created it first; always shown
// modally (open()). GUI thread only.
#include "common/kb/kb_upgrade.h"
#include "desktop/base/tfrm_comum.h"

#include <memory>

namespace Ui {
class TfrmMostraAtualizacoes;
}
class QTreeWidget;

class TfrmMostraAtualizacoes : public TfrmComum, public ObservadorVersoes {
    Q_OBJECT
public:
    explicit TfrmMostraAtualizacoes(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmMostraAtualizacoes() override;

    // Empties the list and puts the status line back to its first text.
    void limpar();
    // Enables or disables the two buttons (disabled while an upgrade writes here).
    void habilitarBotoes(bool sim);
    int quantidadeLinhas() const;
    // CarregarHistoricoVersoes into the list (every step, newest first).
    void carregarHistorico();
    QTreeWidget* lista() const;

    void statusVersao(const QString& texto) override;
    void adicionarVersaoHistorico(const LinhaHistoricoVersao& linha) override;

    void ReprocessarVerso1Click();
    void MarcarVersocomoExecutada1Click();

    // The step number of a list caption ("<b>3</b>" gives 3); 0 when blank.
    static int numeroDaLegenda(const QString& legenda);

private:
    int numeroFocado() const;

    std::unique_ptr<Ui::TfrmMostraAtualizacoes> ui_;
};
