#pragma once
// TfrmFrameSourceDatabase (frmSelBaseConversor): step 1 of the wizard. Its settings panel
// (AdvPanel3) holds the knowledge-base connection fields that the main window fills from
// Ostravelt.cfg at start-up; the project tree below it comes with its own work.
// For now connecting opens the knowledge base with the panel's fields; checking that it is
// a knowledge base, upgrading it, the login and the tree are still to come here, as is
// the creation of a new knowledge base (Criar stays disabled).
#include "desktop/base/tfrm_frame_principal.h"

#include <memory>

namespace Ui {
class TfrmFrameSourceDatabase;
}

class TfrmFrameSourceDatabase : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameSourceDatabase(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmFrameSourceDatabase() override;

    // The connection fields, as the user sees them (not trimmed).
    struct CamposConexao {
        QString host, database, usuario, senha, charSet, dialeto;
    };
    CamposConexao camposConexao() const;
    // Fills the fields; a character set or dialect that is not in its list leaves the list
    // without a selection.
    void preencherConexao(const CamposConexao& campos);

    bool painelConfiguracaoVisivel() const;
    void setPainelConfiguracaoVisivel(bool visivel);
    void ocultarBotaoDuvidas();

    // MostraConfig of section ConfigOstravelt, as one line ended by a line break.
    QString GetConfigIni() const;
    void SetConfig(const QString& _AMostraConfig) const;

    void btnConectarClick();
    void btnCriarClick();

private:
    std::unique_ptr<Ui::TfrmFrameSourceDatabase> ui_;
};
