#pragma once
// TfrmAuxOcorrencia ("Ocorrências", or "Scripts" when statements are only shown): the
// read-only text window into which long operations on several tables write their
// progress, results and errors (linking, dropping and clearing target tables, keys and
// indexes, tables defined by SQL, the validation of a field mapping). The caller creates
// it, clears it, shows it without waiting and adds lines while it works; the user reads,
// selects and copies the text and closes it (Esc or "Fechar"). It is also the log memo
// of the script runner. GUI thread only.
#include "common/ui/memo_log.h"
#include "desktop/base/tfrm_comum.h"

#include <memory>

class QPlainTextEdit;
namespace Ui {
class TfrmAuxOcorrencia;
}

inline const QString kCaptionOcorrencias = QStringLiteral("Ocorrências");
inline const QString kCaptionScripts = QStringLiteral("Scripts");
inline const QString kProcessoFinalizado = QStringLiteral("PROCESSO FINALIZADO...");

class TfrmAuxOcorrencia : public TfrmComum, public MemoLog {
    Q_OBJECT
public:
    explicit TfrmAuxOcorrencia(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmAuxOcorrencia() override;

    QPlainTextEdit* MemoOcorrencia() const;
    // Lines.Add: a line (a text holding line breaks adds several) at the end, kept in view.
    void adicionar(const QString& linha) override;
    void limpar();
    QStringList linhas() const;

private:
    std::unique_ptr<Ui::TfrmAuxOcorrencia> ui_;
};
