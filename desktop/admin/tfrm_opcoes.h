#pragma once
// TfrmOpcoes ("Opções"): the program-wide settings of the knowledge base's settings table,
// one page per database kind plus "Geral". Leaving a page saves it (a page with an empty
// required field is not left); "&Ok" saves the page shown, "&Fechar" discards only its
// changes. Settings are read and written only through GetConfiguracao/SetConfiguracao.
// Created once by the main menu and shown modally; every showing starts on Firebird.
// GUI thread only.
#include "common/connection/type_base_target.h"
#include "desktop/base/tfrm_comum.h"

#include <memory>

namespace Ui {
class TfrmOpcoes;
}
class QAbstractButton;

class TfrmOpcoes : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmOpcoes(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmOpcoes() override;

    TTypeBaseTarget FOpcoesOld = TTypeBaseTarget::tbNone;

    void FormShow();
    // Switching to a page (a page button): saves the page loaded before; stays there when
    // it refuses. True when the switch happened.
    bool mudarPagina(TTypeBaseTarget pagina);
    // Saves a page: false (the user told why) when a required field is empty.
    bool gravarPagina(TTypeBaseTarget pagina);
    // User control may be switched on only while someone can still reach the security windows.
    bool controleUsuarioPodeSerAtivado();
    void btnGravarClick();

    // The settings of a page, in the order they are loaded and stored.
    struct ConfiguracaoTela {
        TTypeBaseTarget pagina;
        const char* nome;       // the setting
        const char* controle;   // the control's object name
    };
    static const QList<ConfiguracaoTela>& configuracoes();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void carregarPagina(TTypeBaseTarget pagina);
    void mostrarPagina(TTypeBaseTarget pagina);
    void escolherPasta(const char* campo);

    std::unique_ptr<Ui::TfrmOpcoes> ui_;
};
