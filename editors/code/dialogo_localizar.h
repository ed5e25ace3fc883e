#pragma once
// The find and replace dialog of a code editor: modeless, one per editor, reused. In find
// mode ("Localizar") only the search text and its options show; in replace mode
// ("Substituir") the replacement and the replace buttons too. The editor does the work.
#include <QDialog>
#include <memory>

class CodeEditor;
namespace Ui {
class DialogoLocalizar;
}

class DialogoLocalizar : public QDialog {
    Q_OBJECT
public:
    explicit DialogoLocalizar(CodeEditor& editor);
    ~DialogoLocalizar() override;

    // Shows the dialog in the mode, with the text proposed (the editor's selection).
    void abrir(bool substituir, const QString& proposto);
    bool modoSubstituir() const { return substituir_; }

private:
    void localizarProximo();
    void substituirProximo();
    void substituirTodos();

    std::unique_ptr<Ui::DialogoLocalizar> ui_;
    CodeEditor& editor_;
    bool substituir_ = false;
};
