#include "desktop/base/rich_text_find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

RichTextFindBar::RichTextFindBar(QTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("barraLocalizar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);

    auto* rotulo = new QLabel(QStringLiteral("Localizar:"), this);
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("edtLocalizar"));
    rotulo->setBuddy(findText_);
    replaceLabel_ = new QLabel(QStringLiteral("Substituir por:"), this);
    replaceText_ = new QLineEdit(this);
    replaceText_->setObjectName(QStringLiteral("edtSubstituir"));
    replaceLabel_->setBuddy(replaceText_);
    matchCase_ = new QCheckBox(QStringLiteral("Diferenciar Maiúsculas"), this);
    matchCase_->setObjectName(QStringLiteral("chkDiferenciarMaiusculas"));
    auto* proximo = new QPushButton(QStringLiteral("Próximo"), this);
    proximo->setObjectName(QStringLiteral("btnLocalizarProximo"));
    replace_ = new QPushButton(QStringLiteral("Substituir"), this);
    replace_->setObjectName(QStringLiteral("btnSubstituir"));
    replaceAll_ = new QPushButton(QStringLiteral("Substituir Todos"), this);
    replaceAll_->setObjectName(QStringLiteral("btnSubstituirTodos"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblResultadoLocalizar"));
    auto* fechar = new QToolButton(this);
    fechar->setObjectName(QStringLiteral("btnFecharLocalizar"));
    fechar->setText(QStringLiteral("×"));
    fechar->setToolTip(QStringLiteral("Fechar (Esc)"));
    fechar->setAutoRaise(true);

    layout->addWidget(rotulo);
    layout->addWidget(findText_, 1);
    layout->addWidget(replaceLabel_);
    layout->addWidget(replaceText_, 1);
    layout->addWidget(matchCase_);
    layout->addWidget(proximo);
    layout->addWidget(replace_);
    layout->addWidget(replaceAll_);
    layout->addWidget(message_);
    layout->addWidget(fechar);

    connect(findText_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(replaceText_, &QLineEdit::returnPressed, this, [this] { replace(); });
    connect(proximo, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replace_, &QPushButton::clicked, this, [this] { replace(); });
    connect(replaceAll_, &QPushButton::clicked, this, [this] { replaceAll(); });
    connect(fechar, &QToolButton::clicked, this, [this] {
        hide();
        editor_->setFocus();
    });
    hide();
}

void RichTextFindBar::showFind() { showBar(false); }

void RichTextFindBar::showReplace() { showBar(true); }

void RichTextFindBar::showBar(bool replacing)
{
    const bool editavel = replacing && !editor_->isReadOnly();
    replaceLabel_->setVisible(editavel);
    replaceText_->setVisible(editavel);
    replace_->setVisible(editavel);
    replaceAll_->setVisible(editavel);
    message_->clear();
    const QString selecionado = editor_->textCursor().selectedText();
    if (!selecionado.isEmpty() && !selecionado.contains(QChar::ParagraphSeparator))
        findText_->setText(selecionado);
    show();
    findText_->setFocus();
    findText_->selectAll();
}

QString RichTextFindBar::message() const { return message_->text(); }

bool RichTextFindBar::findNext()
{
    message_->clear();
    const QString texto = findText_->text();
    if (texto.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = matchCase_->isChecked() ? QTextDocument::FindCaseSensitively
                                                                   : QTextDocument::FindFlags();
    QTextDocument* documento = editor_->document();
    QTextCursor achado = documento->find(texto, editor_->textCursor(), flags);
    if (achado.isNull())
        achado = documento->find(texto, 0, flags);
    if (achado.isNull()) {
        message_->setText(QStringLiteral("Texto não encontrado."));
        return false;
    }
    editor_->setTextCursor(achado);
    editor_->ensureCursorVisible();
    return true;
}

bool RichTextFindBar::selectionMatches() const
{
    const QString selecionado = editor_->textCursor().selectedText();
    return !selecionado.isEmpty()
           && selecionado.compare(findText_->text(), matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive)
                  == 0;
}

void RichTextFindBar::replace()
{
    if (editor_->isReadOnly())
        return;
    if (selectionMatches())
        editor_->textCursor().insertText(replaceText_->text());
    findNext();
}

int RichTextFindBar::replaceAll()
{
    message_->clear();
    const QString texto = findText_->text();
    if (texto.isEmpty() || editor_->isReadOnly())
        return 0;
    const QTextDocument::FindFlags flags = matchCase_->isChecked() ? QTextDocument::FindCaseSensitively
                                                                   : QTextDocument::FindFlags();
    QTextDocument* documento = editor_->document();
    QTextCursor edicao(documento);
    edicao.beginEditBlock();
    int quantos = 0;
    // Each search starts after the text just put in, so a replacement that holds the
    // searched text is never replaced again.
    QTextCursor achado = documento->find(texto, 0, flags);
    while (!achado.isNull()) {
        achado.insertText(replaceText_->text());
        ++quantos;
        achado = documento->find(texto, achado, flags);
    }
    edicao.endEditBlock();
    message_->setText(quantos == 0 ? QStringLiteral("Texto não encontrado.")
                                   : QStringLiteral("%1 ocorrência(s) substituída(s).").arg(quantos));
    return quantos;
}

void RichTextFindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        editor_->setFocus();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
