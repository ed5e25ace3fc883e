#include "desktop/base/rich_text_format_bar.h"

#include "richtext/rtf_units.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

QIcon colourIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

}  // namespace

RichTextFormatBar::RichTextFormatBar(QTextEdit* editor, QWidget* parent) : QToolBar(parent), editor_(editor)
{
    setObjectName(QStringLiteral("barraFormato"));
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));

    font_ = new QFontComboBox(this);
    font_->setObjectName(QStringLiteral("cmbFonte"));
    font_->setToolTip(QStringLiteral("Fonte"));
    font_->setMaximumWidth(220);
    addWidget(font_);
    connect(font_, &QFontComboBox::textActivated, this, [this](const QString& familia) {
        QTextCharFormat f;
        f.setFontFamilies({familia});
        mergeFormat(f);
    });

    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("cmbTamanho"));
    size_->setToolTip(QStringLiteral("Tamanho da Fonte"));
    size_->setEditable(true);
    for (int s : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        size_->addItem(QString::number(s));
    size_->setMinimumContentsLength(3);
    addWidget(size_);
    connect(size_, &QComboBox::textActivated, this, [this](const QString& texto) {
        bool ok = false;
        const double pontos = texto.toDouble(&ok);
        if (!ok || pontos <= 0 || pontos > 1638)
            return;
        QTextCharFormat f;
        f.setFontPointSize(pontos);
        mergeFormat(f);
    });
    addSeparator();

    addCharacterAction(
        "acaoNegrito", QStringLiteral("N"), QKeySequence::Bold,
        [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); },
        [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    addCharacterAction(
        "acaoItalico", QStringLiteral("I"), QKeySequence::Italic,
        [](QTextCharFormat& f, bool on) { f.setFontItalic(on); }, [](const QTextCharFormat& f) { return f.fontItalic(); });
    addCharacterAction(
        "acaoSublinhado", QStringLiteral("S"), QKeySequence::Underline,
        [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); },
        [](const QTextCharFormat& f) { return f.fontUnderline(); });
    addCharacterAction(
        "acaoTachado", QStringLiteral("T"), QKeySequence(),
        [](QTextCharFormat& f, bool on) { f.setFontStrikeOut(on); },
        [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
    addColourMenu();
    addSeparator();
    addAlignmentActions();
    addSeparator();
    addIndentActions();

    connect(editor_, &QTextEdit::currentCharFormatChanged, this, &RichTextFormatBar::showFormat);
    connect(editor_, &QTextEdit::cursorPositionChanged, this, &RichTextFormatBar::showAlignment);
    showFormat(editor_->currentCharFormat());
    showAlignment();
}

double RichTextFormatBar::indentStep() { return richtext::unitsFromTwips(720); }

const QList<QPair<QString, QColor>>& RichTextFormatBar::palette()
{
    static const QList<QPair<QString, QColor>> cores{
        {QStringLiteral("Preto"), QColor(0, 0, 0)},         {QStringLiteral("Cinza"), QColor(128, 128, 128)},
        {QStringLiteral("Vermelho"), QColor(192, 0, 0)},    {QStringLiteral("Laranja"), QColor(230, 120, 0)},
        {QStringLiteral("Verde"), QColor(0, 128, 0)},       {QStringLiteral("Azul"), QColor(0, 0, 192)},
        {QStringLiteral("AzulClaro"), QColor(0, 128, 192)}, {QStringLiteral("Roxo"), QColor(128, 0, 128)},
        {QStringLiteral("Marrom"), QColor(128, 64, 0)},
    };
    return cores;
}

void RichTextFormatBar::addCharacterAction(const char* name, const QString& text, const QKeySequence& key,
                                           void (*apply)(QTextCharFormat&, bool), bool (*isOn)(const QTextCharFormat&))
{
    QAction* acao = addAction(text);
    acao->setObjectName(QLatin1String(name));
    acao->setCheckable(true);
    if (!key.isEmpty()) {
        acao->setShortcut(key);
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        acao->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        // The keys work while typing in the editor, not only on the bar.
        editor_->addAction(acao);
    }
    QFont fonte = acao->font();
    fonte.setBold(key == QKeySequence::Bold);
    fonte.setItalic(key == QKeySequence::Italic);
    fonte.setUnderline(key == QKeySequence::Underline);
    fonte.setStrikeOut(key.isEmpty());
    acao->setFont(fonte);
    connect(acao, &QAction::triggered, this, [this, apply](bool on) {
        QTextCharFormat f;
        apply(f, on);
        mergeFormat(f);
    });
    connect(editor_, &QTextEdit::currentCharFormatChanged, acao,
            [acao, isOn](const QTextCharFormat& f) { acao->setChecked(isOn(f)); });
}

void RichTextFormatBar::addColourMenu()
{
    auto* botao = new QToolButton(this);
    botao->setObjectName(QStringLiteral("btnCorFonte"));
    botao->setToolTip(QStringLiteral("Cor da Fonte"));
    botao->setPopupMode(QToolButton::InstantPopup);
    botao->setIcon(colourIcon(Qt::black));
    auto* menu = new QMenu(botao);
    for (const auto& [nome, cor] : palette()) {
        QAction* acao = menu->addAction(colourIcon(cor), nome);
        acao->setObjectName(QStringLiteral("acaoCor") + nome);
        connect(acao, &QAction::triggered, this, [this, botao, cor = cor] {
            QTextCharFormat f;
            f.setForeground(cor);
            mergeFormat(f);
            botao->setIcon(colourIcon(cor));
        });
    }
    botao->setMenu(menu);
    addWidget(botao);
}

void RichTextFormatBar::addAlignmentActions()
{
    auto* grupo = new QActionGroup(this);
    const struct {
        const char* name;
        const char* text;
        Qt::Alignment alignment;
    } itens[] = {{"acaoAlinharEsquerda", "Alinhar à Esquerda", Qt::AlignLeft},
                 {"acaoCentralizar", "Centralizar", Qt::AlignHCenter},
                 {"acaoAlinharDireita", "Alinhar à Direita", Qt::AlignRight},
                 {"acaoJustificar", "Justificar", Qt::AlignJustify}};
    const QStyle::StandardPixmap icones[] = {QStyle::SP_ArrowLeft, QStyle::SP_TitleBarShadeButton,
                                             QStyle::SP_ArrowRight, QStyle::SP_TitleBarUnshadeButton};
    int i = 0;
    for (const auto& item : itens) {
        QAction* acao = addAction(QString::fromUtf8(item.text));
        acao->setObjectName(QLatin1String(item.name));
        acao->setCheckable(true);
        acao->setData(int(item.alignment));
        acao->setIcon(style()->standardIcon(icones[i++]));
        grupo->addAction(acao);
        alignments_ << acao;
        connect(acao, &QAction::triggered, this, [this, alignment = item.alignment] {
            QTextBlockFormat f;
            f.setAlignment(alignment);
            editor_->textCursor().mergeBlockFormat(f);
            editor_->setFocus();
        });
    }
}

void RichTextFormatBar::addIndentActions()
{
    QAction* menos = addAction(QStringLiteral("Diminuir Recuo"));
    menos->setObjectName(QStringLiteral("acaoDiminuirRecuo"));
    menos->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    connect(menos, &QAction::triggered, this, [this] { changeIndent(-1); });
    QAction* mais = addAction(QStringLiteral("Aumentar Recuo"));
    mais->setObjectName(QStringLiteral("acaoAumentarRecuo"));
    mais->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    connect(mais, &QAction::triggered, this, [this] { changeIndent(1); });
}

void RichTextFormatBar::changeIndent(int steps)
{
    QTextCursor cursor = editor_->textCursor();
    const QTextDocument* documento = editor_->document();
    QTextBlock bloco = documento->findBlock(cursor.selectionStart());
    const QTextBlock ultimo = documento->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    // Every paragraph of the selection moves by one step; none goes left of the margin.
    while (bloco.isValid()) {
        QTextCursor noBloco(bloco);
        QTextBlockFormat f = bloco.blockFormat();
        f.setLeftMargin(qMax(0.0, f.leftMargin() + steps * indentStep()));
        noBloco.setBlockFormat(f);
        if (bloco == ultimo)
            break;
        bloco = bloco.next();
    }
    cursor.endEditBlock();
    editor_->setFocus();
}

void RichTextFormatBar::mergeFormat(const QTextCharFormat& format)
{
    editor_->mergeCurrentCharFormat(format);
    editor_->setFocus();
}

void RichTextFormatBar::showFormat(const QTextCharFormat& format)
{
    const QFont fonte = format.font();
    font_->blockSignals(true);
    font_->setCurrentFont(fonte);
    font_->blockSignals(false);
    const double pontos = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : fonte.pointSizeF();
    size_->blockSignals(true);
    size_->setEditText(pontos > 0 ? QString::number(pontos) : QString());
    size_->blockSignals(false);
}

void RichTextFormatBar::showAlignment()
{
    const Qt::Alignment atual = editor_->alignment() & Qt::AlignHorizontal_Mask;
    for (QAction* acao : alignments_) {
        const auto alinhamento = Qt::Alignment(acao->data().toInt());
        acao->setChecked(alinhamento == atual || (alinhamento == Qt::AlignLeft && atual == Qt::AlignLeading));
    }
}

void RichTextFormatBar::refreshEnabled()
{
    const bool editavel = !editor_->isReadOnly();
    // The widgets on the bar (font, size, colour) follow their actions.
    for (QAction* acao : actions())
        acao->setEnabled(editavel);
}
