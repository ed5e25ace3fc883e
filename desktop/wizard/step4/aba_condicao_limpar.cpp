/*
 * Builds the clear-condition tab into the frame's page and keeps its editor matched to the link's
 * text held in texto_. mostrar loads the stored value while carregando_ is set, so the textChanged
 * handler does not write it back. Typing goes through texto_.definir. On entry the group title is
 * refreshed with the target table, the text is shown and the finished state is applied. Leaving
 * and Comitar post the edit, Cancel drops it and reloads, and Limpar empties it and reloads.
 */
#include "desktop/wizard/step4/aba_condicao_limpar.h"

#include "desktop/base/guarded_slot.h"
#include "desktop/base/window_routines.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "ui_aba_condicao_limpar.h"

#include <QLayout>
#include <QTabWidget>

AbaCondicaoLimpar::AbaCondicaoLimpar(TfrmFrameGetSetSelTablesConv& frame)
    : frame_(frame), ui_(std::make_unique<Ui::AbaCondicaoLimpar>()),
      texto_(frame, QStringLiteral("VESK_CONVERSAO_TP_EXEC_CONDICA"))
{
    QWidget* pagina = frame.pagina(PaginaEtapa4::CondicaoLimpar);
    // The content is a child of the frame's page and is added to the page's layout, which must
    // already exist.
    conteudo_ = new QWidget(pagina);
    ui_->setupUi(conteudo_);
    pagina->layout()->addWidget(conteudo_);
    UiHooks& ui = frame.ui();
    connect(ui_->btnConfirmarCondicao, &QPushButton::clicked, this, guarded(ui, [this] { btnConfirmarClick(); }));
    connect(ui_->btnCancelarCondicao, &QPushButton::clicked, this, guarded(ui, [this] { btnCancelarClick(); }));
    connect(ui_->RxSpeedButton7, &QPushButton::clicked, this, guarded(ui, [this] { RxSpeedButton7Click(); }));
    // Changes made by mostrar are skipped, so showing a link's text never counts as an edit.
    connect(ui_->cxDBMemoCondDel, &QPlainTextEdit::textChanged, this, [this, &ui] {
        if (!carregando_)
            runGuarded(ui, [this] { texto_.definir(ui_->cxDBMemoCondDel->toPlainText()); });
    });
}

AbaCondicaoLimpar::~AbaCondicaoLimpar()
{
    // conteudo_ is a QPointer: if the page has already destroyed the widget, it is null here and
    // the delete does nothing.
    delete conteudo_;
}

QPlainTextEdit* AbaCondicaoLimpar::cxDBMemoCondDel() const
{
    return ui_->cxDBMemoCondDel;
}

QGroupBox* AbaCondicaoLimpar::GroupBox1() const
{
    return ui_->GroupBox1;
}

void AbaCondicaoLimpar::mostrar()
{
    carregando_ = true;
    ui_->cxDBMemoCondDel->setPlainText(texto_.valor());
    carregando_ = false;
}

void AbaCondicaoLimpar::entrar()
{
    ui_->GroupBox1->setTitle(QStringLiteral("DELETE FROM ")
                             + frame_.campoAtual(QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO")).toString().trimmed()
                             + QStringLiteral(" T WHERE "));
    frame_.RecarregarCampos = false;
    mostrar();
    definirSomenteLeitura(frame_.ligacaoFinalizada());
}

bool AbaCondicaoLimpar::sair()
{
    // runGuarded's result is the answer to the frame, and false keeps this page shown.
    return runGuarded(frame_.ui(), [this] { texto_.postar(); });
}

void AbaCondicaoLimpar::ligacaoAtualMudou()
{
    // Only a shown tab reloads at once; a hidden one gets the new link's text on its next entrar.
    if (frame_.cxPgControl()->currentIndex() == static_cast<int>(PaginaEtapa4::CondicaoLimpar))
        entrar();
}

void AbaCondicaoLimpar::definirSomenteLeitura(bool somenteLeitura)
{
    ui_->cxDBMemoCondDel->setReadOnly(somenteLeitura);
    // Read-only also paints the editor with the color from FFFFE0 and disables all three buttons,
    // so this tab offers no way to change the text.
    ui_->cxDBMemoCondDel->setStyleSheet(somenteLeitura ? QStringLiteral("QPlainTextEdit { background: %1; }")
                                                             .arg(HexToColor(QStringLiteral("FFFFE0")).name())
                                                       : QString());
    for (QWidget* w : {static_cast<QWidget*>(ui_->btnConfirmarCondicao), static_cast<QWidget*>(ui_->btnCancelarCondicao),
                       static_cast<QWidget*>(ui_->RxSpeedButton7)})
        w->setEnabled(!somenteLeitura);
}

void AbaCondicaoLimpar::btnConfirmarClick()
{
    texto_.postar();
}

void AbaCondicaoLimpar::btnCancelarClick()
{
    texto_.cancelar();
    mostrar();
}

void AbaCondicaoLimpar::RxSpeedButton7Click()
{
    // The text is emptied through texto_, not the editor, and mostrar then refreshes the editor
    // without textChanged writing it again.
    texto_.definir(QString());
    mostrar();
}
