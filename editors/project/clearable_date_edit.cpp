/*
 * Wraps a QDateEdit with clear, now and today buttons so that one date can also be empty. The
 * empty value is the editor's minimum date, which QDateEdit shows as a blank special text. date()
 * and setDate() turn that minimum into a null QDate and back. text() and setText() write and read
 * the date in the regional short date format, and every date change is re-emitted as textChanged.
 */
#include "editors/project/clearable_date_edit.h"

#include "common/text/datetime_format.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The earliest date stands for "empty": the edit shows a blank text for it.
const QDate kDataVazia(1752, 9, 14);

// The short date pattern ("dd/mm/yyyy") as a Qt display format ("dd/MM/yyyy").
QString formatoQt(const RegionalSettings& regional)
{
    // Example: "dd/mm/yyyy" with the separator '-' gives "dd-MM-yyyy". Only 'm' becomes uppercase,
    // and uppercase 'D' and 'Y' become lowercase.
    QString f = regional.ShortDateFormat;
    f.replace(QLatin1Char('m'), QLatin1Char('M'));
    f.replace(QLatin1Char('D'), QLatin1Char('d'));
    f.replace(QLatin1Char('Y'), QLatin1Char('y'));
    f.replace(QLatin1Char('/'), regional.DateSeparator);
    return f;
}

QToolButton* botao(QWidget* pai, const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    // With no focus, a click on a button leaves the keyboard focus in the date field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

ClearableDateEdit::ClearableDateEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    editor_ = new QDateEdit(this);
    editor_->setObjectName(QStringLiteral("dataEdit"));
    editor_->setCalendarPopup(true);
    // QDateEdit shows its special value text only at its minimum date, so this minimum is what
    // makes the empty date show blank. It also keeps the user from going below it.
    editor_->setMinimumDate(kDataVazia);
    editor_->setSpecialValueText(QStringLiteral(" "));
    editor_->setDisplayFormat(formatoQt(regional_));
    // The edit starts empty.
    editor_->setDate(kDataVazia);
    setFocusProxy(editor_);
    limpar_ = botao(this, QStringLiteral("btnLimparData"), QStringLiteral("Limpar"), QStringLiteral("Limpar a data"));
    agora_ = botao(this, QStringLiteral("btnAgora"), QStringLiteral("Agora"), QStringLiteral("Data de agora"));
    hoje_ = botao(this, QStringLiteral("btnHoje"), QStringLiteral("Hoje"), QStringLiteral("Data de hoje"));
    layout->addWidget(editor_, 1);
    layout->addWidget(limpar_);
    layout->addWidget(agora_);
    layout->addWidget(hoje_);
    connect(limpar_, &QToolButton::clicked, this, [this] { clear(); });
    connect(agora_, &QToolButton::clicked, this, [this] { setDate(QDate::currentDate()); });
    connect(hoje_, &QToolButton::clicked, this, [this] { setDate(QDate::currentDate()); });
    // Clearing also changes the date, so listeners then get an empty text.
    connect(editor_, &QDateEdit::dateChanged, this, [this] { emit textChanged(text()); });
}

void ClearableDateEdit::setButtons(bool limpar, bool agora, bool hoje)
{
    limpar_->setVisible(limpar);
    agora_->setVisible(agora);
    hoje_->setVisible(hoje);
}

void ClearableDateEdit::setRegional(const RegionalSettings& regional)
{
    regional_ = regional;
    // Only the display changes. The stored date is kept, and text() uses the new format from now
    // on.
    editor_->setDisplayFormat(formatoQt(regional_));
}

QDate ClearableDateEdit::date() const
{
    const QDate d = editor_->date();
    return d == kDataVazia ? QDate() : d;
}

void ClearableDateEdit::setDate(const QDate& data)
{
    // A null or invalid date, or any date up to kDataVazia, makes the edit empty. Example: QDate()
    // or 1700-01-01 both end up as the blank minimum.
    editor_->setDate(data.isValid() && data > kDataVazia ? data : kDataVazia);
}

QString ClearableDateEdit::text() const
{
    const QDate d = date();
    return d.isNull() ? QString() : FormatarDataHora(regional_.ShortDateFormat, DataDeQt(d), regional_);
}

void ClearableDateEdit::setText(const QString& texto)
{
    const std::optional<double> lida = LerData(texto.trimmed(), regional_);
    // A text that cannot be read, an empty one included, clears the date.
    setDate(lida ? DataHoraParaQt(*lida).date() : QDate());
}
