#include "desktop/wizard/tfrm_frame_lembrete.h"

#include "common/repository/project_repository_reminder.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/errors/ostravelt_error.h"
#include "richtext/rich_text.h"

#include <QAction>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QToolBar>
#include <functional>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmFrameLembrete::TfrmFrameLembrete(TDMOstravelt& dm, QWidget* parent) : TfrmFramePrincipal(dm, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pnlLembrete = new QFrame(this);
    pnlLembrete->setObjectName(QStringLiteral("pnlLembrete"));
    auto* layoutPainel = new QVBoxLayout(pnlLembrete);
    layoutPainel->setContentsMargins(0, 0, 0, 0);
    DbRichEditLembrete = new QTextEdit(pnlLembrete);
    DbRichEditLembrete->setObjectName(QStringLiteral("DbRichEditLembrete"));
    DbRichEditLembrete->setFrameShape(QFrame::NoFrame);
    DbRichEditLembrete->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DbRichEditLembrete->setAcceptRichText(true);
    DbRichEditLembrete->installEventFilter(this);
    layoutPainel->addWidget(criarBarraFormato(pnlLembrete));
    layoutPainel->addWidget(DbRichEditLembrete);
    layout->addWidget(pnlLembrete);
}

QToolBar* TfrmFrameLembrete::criarBarraFormato(QWidget* pai)
{
    auto* barra = new QToolBar(pai);
    barra->setObjectName(QStringLiteral("barraFormatoLembrete"));
    barra->setFocusPolicy(Qt::NoFocus);
    struct Formato {
        const char* nome;
        const char* texto;
        QKeySequence tecla;
        std::function<void(QTextCharFormat&, bool)> aplicar;
        std::function<bool(const QTextCharFormat&)> ligado;
    };
    const Formato formatos[] = {
        {"acaoNegrito", "N", QKeySequence::Bold,
         [](QTextCharFormat& f, bool sim) { f.setFontWeight(sim ? QFont::Bold : QFont::Normal); },
         [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
        {"acaoItalico", "I", QKeySequence::Italic, [](QTextCharFormat& f, bool sim) { f.setFontItalic(sim); },
         [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {"acaoSublinhado", "S", QKeySequence::Underline, [](QTextCharFormat& f, bool sim) { f.setFontUnderline(sim); },
         [](const QTextCharFormat& f) { return f.fontUnderline(); }},
    };
    for (const Formato& formato : formatos) {
        QAction* acao = barra->addAction(QLatin1String(formato.texto));
        acao->setObjectName(QLatin1String(formato.nome));
        acao->setCheckable(true);
        acao->setShortcut(formato.tecla);
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The keys work while typing in the editor, not only on the bar.
        DbRichEditLembrete->addAction(acao);
        QFont fonte = acao->font();
        fonte.setBold(formato.tecla == QKeySequence::Bold);
        fonte.setItalic(formato.tecla == QKeySequence::Italic);
        fonte.setUnderline(formato.tecla == QKeySequence::Underline);
        acao->setFont(fonte);
        connect(acao, &QAction::triggered, this, [this, aplicar = formato.aplicar](bool sim) {
            QTextCharFormat f;
            aplicar(f, sim);
            DbRichEditLembrete->mergeCurrentCharFormat(f);
            DbRichEditLembrete->setFocus();
        });
        connect(DbRichEditLembrete, &QTextEdit::currentCharFormatChanged, acao,
                [acao, ligado = formato.ligado](const QTextCharFormat& f) { acao->setChecked(ligado(f)); });
    }
    return barra;
}

void TfrmFrameLembrete::GetLembrete(int iVeskConversao_id)
{
    DbRichEditLembrete->clear();
    conversaoCarregada_ = iVeskConversao_id;
    const QString rtf = LerLembreteConversao(iVeskConversao_id, dm().SQLConectionBaseOstravelt());
    const richtext::RtfLoadResult lido = richtext::loadRtf(*DbRichEditLembrete->document(), rtf);
    DbRichEditLembrete->document()->setModified(false);
    if (!lido.ok())
        dm().ui().mostrarErro(lido.error);
}

bool TfrmFrameLembrete::SetLembrete(int iVeskConversao_id)
{
    QTextDocument* documento = DbRichEditLembrete->document();
    if (!documento->isModified() || iVeskConversao_id == 0)
        return true;
    try {
        GravarLembreteConversao(iVeskConversao_id, richtext::toRtf(*documento), dm().SQLConectionBaseOstravelt());
    } catch (const std::exception& e) {
        // The text stays on the screen (still changed), so the next chance saves it.
        dm().ui().mostrarErro(QStringLiteral("Ocorreu o Seguinte erro ao Processar Scritp: ") + TextoErro(e));
        return false;
    }
    documento->setModified(false);
    return true;
}

bool TfrmFrameLembrete::SetLembrete()
{
    // The reminder on the screen is the one loaded, whatever project is current now.
    return SetLembrete(conversaoCarregada_);
}

bool TfrmFrameLembrete::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DbRichEditLembrete) {
        if (evento->type() == QEvent::FocusOut) {
            SetLembrete();
        } else if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
            return true;
        }
    }
    return TfrmFramePrincipal::eventFilter(objeto, evento);
}

void TfrmFrameLembrete::hideEvent(QHideEvent* event)
{
    SetLembrete();
    TfrmFramePrincipal::hideEvent(event);
}
