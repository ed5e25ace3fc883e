#pragma once
// Tab "&5 - Condição Limpar Dados Tabela Destino" of the step-4 frame: the condition of the
// statement that clears the link's target table before a run (what follows WHERE in
// "DELETE FROM <target> T WHERE "), edited in place in the link's row; "Comitar SQL" saves
// it, "Cancel. SQL" drops the edit, "Limpar SQL" empties it. Leaving the tab saves a
// pending edit. Installed by abas_etapa4.cpp.
#include "desktop/wizard/step4/aba_etapa4.h"
#include "desktop/wizard/step4/texto_ligacao.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QGroupBox;
class QPlainTextEdit;
class TfrmFrameGetSetSelTablesConv;
namespace Ui {
class AbaCondicaoLimpar;
}

class AbaCondicaoLimpar : public QObject, public AbaEtapa4 {
    Q_OBJECT
public:
    explicit AbaCondicaoLimpar(TfrmFrameGetSetSelTablesConv& frame);
    ~AbaCondicaoLimpar() override;

    void entrar() override;
    bool sair() override;
    void ligacaoAtualMudou() override;
    void definirSomenteLeitura(bool somenteLeitura) override;

    void btnConfirmarClick();
    void btnCancelarClick();
    void RxSpeedButton7Click();

    QPlainTextEdit* cxDBMemoCondDel() const;
    QGroupBox* GroupBox1() const;

private:
    void mostrar();

    TfrmFrameGetSetSelTablesConv& frame_;
    std::unique_ptr<Ui::AbaCondicaoLimpar> ui_;
    QPointer<QWidget> conteudo_;
    TextoLigacao texto_;
    bool carregando_ = false;
};
