/*
 * Forwards each button to the editor's find or replace methods, passing the current search text,
 * the replacement and the case and whole-word options every time. abrir switches between find and
 * replace mode by showing or hiding the replace widgets.
 */
#include "editors/code/dialogo_localizar.h"

#include "editors/code/code_editor.h"
#include "ui_dialogo_localizar.h"

DialogoLocalizar::DialogoLocalizar(CodeEditor& editor)
    : QDialog(&editor), ui_(std::make_unique<Ui::DialogoLocalizar>()), editor_(editor)
{
    ui_->setupUi(this);
    // Qt::Tool keeps it a small window that belongs to the editor.
    setWindowFlag(Qt::Tool);
    connect(ui_->btnLocalizarProximo, &QPushButton::clicked, this, [this] { localizarProximo(); });
    connect(ui_->btnSubstituir, &QPushButton::clicked, this, [this] { substituirProximo(); });
    connect(ui_->btnSubstituirTodos, &QPushButton::clicked, this, [this] { substituirTodos(); });
    // close only hides the dialog; it stays a child of the editor, so abrir can show it again with
    // its texts and options kept.
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

DialogoLocalizar::~DialogoLocalizar() = default;

void DialogoLocalizar::abrir(bool substituir, const QString& proposto)
{
    substituir_ = substituir;
    setWindowTitle(substituir ? QStringLiteral("Substituir") : QStringLiteral("Localizar"));
    for (QWidget* w : {static_cast<QWidget*>(ui_->lblSubstituir), static_cast<QWidget*>(ui_->edtSubstituir),
                       static_cast<QWidget*>(ui_->btnSubstituir), static_cast<QWidget*>(ui_->btnSubstituirTodos)})
        w->setVisible(substituir);
    // An empty or multi-line selection leaves the previous search text in place.
    if (!proposto.isEmpty() && !proposto.contains(QLatin1Char('\n')))
        ui_->edtLocalizar->setText(proposto);
    // raise and activateWindow bring an already open dialog to the front; selectAll lets the user
    // type over the proposed text.
    show();
    raise();
    activateWindow();
    ui_->edtLocalizar->setFocus();
    ui_->edtLocalizar->selectAll();
}

void DialogoLocalizar::localizarProximo()
{
    editor_.localizarProximo(ui_->edtLocalizar->text(), ui_->chkMaiusculas->isChecked(),
                             ui_->chkPalavraInteira->isChecked());
}

void DialogoLocalizar::substituirProximo()
{
    editor_.substituirProximo(ui_->edtLocalizar->text(), ui_->edtSubstituir->text(), ui_->chkMaiusculas->isChecked(),
                              ui_->chkPalavraInteira->isChecked());
}

void DialogoLocalizar::substituirTodos()
{
    editor_.substituirTodos(ui_->edtLocalizar->text(), ui_->edtSubstituir->text(), ui_->chkMaiusculas->isChecked(),
                            ui_->chkPalavraInteira->isChecked());
}
