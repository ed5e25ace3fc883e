/*
 * Edits one variable row. The constructor wires the type radio items, the length limits and the
 * buttons. The first show sets the title from the group and, for an existing id, loads the row
 * through LerVariavel. Each letter in kTipos names a radio item ("rdgTipoCampo" plus the letter),
 * and editorDoTipo maps each letter to one value editor, so tipoSelecionado, valorSelecionado and
 * ExibirCampoValor all follow whichever item is checked. Ok runs its checks in order, stops at the
 * first refusal, and only then writes through GravarVariavel.
 */
#include "editors/project/tfrm_aux_cad_variaveis.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "common/ui/uihooks.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "editors/project/cadastro_variaveis.h"
#include "ui_tfrm_aux_cad_variaveis.h"

#include <QRadioButton>

namespace {
// Each letter needs a radio item named "rdgTipoCampo" plus that letter, because the lookups by
// that name below use the result without checking it.
const char* const kTipos[] = {"C", "N", "I", "D", "S", "R"};
constexpr int kAlturaSQL = 345;
constexpr int kAlturaOutros = 280;
constexpr int kTamanhoDescricao = 500;
constexpr int kTamanhoSQL = 10000;

// Cuts a memo's text at its size, keeping the caret.
void limitar(QPlainTextEdit* memo, int tamanho)
{
    const QString texto = memo->toPlainText();
    if (texto.size() <= tamanho)
        return;
    QTextCursor c = memo->textCursor();
    const int posicao = std::min(c.position(), tamanho);
    memo->setPlainText(texto.left(tamanho));
    c = memo->textCursor();
    c.setPosition(posicao);
    memo->setTextCursor(c);
}
}  // namespace

TfrmAuxCadVariaveis::TfrmAuxCadVariaveis(TDMOstravelt& dm, int iTipoVar, int iVeskConvID, int iVarId, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAuxCadVariaveis>()), lTipoVar(iTipoVar),
      lVeskConv_id(iVeskConvID), lVarId(iVarId)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // C is checked up front so that a new variable opens with a type and its editor, which the
    // ExibirCampoValor call at the end of the constructor shows.
    ui_->rdgTipoCampoC->setChecked(true);
    for (const char* tipo : kTipos)
        connect(findChild<QRadioButton*>(QStringLiteral("rdgTipoCampo") + QLatin1String(tipo)), &QRadioButton::clicked,
                this, [this] { ExibirCampoValor(); });
    connect(ui_->MemDescVar, &QPlainTextEdit::textChanged, this, [this] { limitar(ui_->MemDescVar, kTamanhoDescricao); });
    connect(ui_->MemoSQL, &QPlainTextEdit::textChanged, this, [this] { limitar(ui_->MemoSQL, kTamanhoSQL); });
    connect(ui_->btnGravar, &QPushButton::clicked, this, guarded(ui(), [this] { btnGravarClick(); }));
    connect(ui_->btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
    ExibirCampoValor();
}

TfrmAuxCadVariaveis::~TfrmAuxCadVariaveis() = default;

void TfrmAuxCadVariaveis::showEvent(QShowEvent* event)
{
    // The load runs only on the first show, so showing the window again does not overwrite what
    // was typed.
    if (!carregado_) {
        carregado_ = true;
        // Any other group value keeps the title from the form design.
        if (lTipoVar == kGrupoPublicas)
            setWindowTitle(QStringLiteral("Cadastro Variáveis Publicas"));
        else if (lTipoVar == kGrupoPrivadas)
            setWindowTitle(QStringLiteral("Cadastro Variáveis Privadas"));
        runGuarded(ui(), [this] {
            // A zero id is a new variable, so nothing is read. ExibirCampoValor runs again because
            // loading may have changed the checked type.
            if (lVarId)
                CarregarVariavel();
            ExibirCampoValor();
        });
        ui_->edtVariavel->setFocus();
    }
    TfrmComum::showEvent(event);
}

// The result is empty when no item is checked, which is how CarregarVariavel leaves an unknown
// letter; callers then get no editor and an empty value.
QString TfrmAuxCadVariaveis::tipoSelecionado() const
{
    for (const char* tipo : kTipos)
        if (findChild<QRadioButton*>(QStringLiteral("rdgTipoCampo") + QLatin1String(tipo))->isChecked())
            return QLatin1String(tipo);
    return {};
}

// C and R share the one line edit. An empty or unknown letter gives nullptr: ExibirCampoValor then
// hides every editor, and recusar leaves the focus alone.
QWidget* TfrmAuxCadVariaveis::editorDoTipo(const QString& tipo) const
{
    if (tipo == QLatin1String("C") || tipo == QLatin1String("R"))
        return ui_->EdtValVarText;
    if (tipo == QLatin1String("N"))
        return ui_->mskEditValVar;
    if (tipo == QLatin1String("I"))
        return ui_->spintValvar;
    if (tipo == QLatin1String("D"))
        return ui_->DateValVar;
    if (tipo == QLatin1String("S"))
        return ui_->MemoSQL;
    return nullptr;
}

QString TfrmAuxCadVariaveis::valorSelecionado() const
{
    const QString tipo = tipoSelecionado();
    if (tipo == QLatin1String("C") || tipo == QLatin1String("R"))
        return ui_->EdtValVarText->text().trimmed();
    if (tipo == QLatin1String("N"))
        return ui_->mskEditValVar->text().trimmed();
    if (tipo == QLatin1String("I"))
        return QString::number(ui_->spintValvar->value());
    if (tipo == QLatin1String("D"))
        return ui_->DateValVar->text().trimmed();
    if (tipo == QLatin1String("S"))
        return ui_->MemoSQL->toPlainText().trimmed();
    return {};
}

void TfrmAuxCadVariaveis::ExibirCampoValor()
{
    const QString tipo = tipoSelecionado();
    QWidget* mostrado = editorDoTipo(tipo);
    // Only the editor equal to mostrado stays visible; with no type chosen all five are hidden.
    for (QWidget* editor : {static_cast<QWidget*>(ui_->EdtValVarText), static_cast<QWidget*>(ui_->mskEditValVar),
                            static_cast<QWidget*>(ui_->spintValvar), static_cast<QWidget*>(ui_->DateValVar),
                            static_cast<QWidget*>(ui_->MemoSQL)})
        editor->setVisible(editor == mostrado);
    // The memo takes the free height; the other editors sit at the top.
    ui_->espacoValor->changeSize(0, 0, QSizePolicy::Minimum,
                                 tipo == QLatin1String("S") ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    ui_->layoutValor->invalidate();
    layout()->activate();   // the minimum height of the editor now shown, before the resize
    // The height is fixed per type: 345 for the SQL memo and 280 for the others.
    resize(width(), tipo == QLatin1String("S") ? kAlturaSQL : kAlturaOutros);
    // During the constructor's call the window is not yet visible, so the focus is left for
    // showEvent to put on the name.
    if (mostrado && isVisible())
        mostrado->setFocus();
}

void TfrmAuxCadVariaveis::CarregarVariavel()
{
    const std::optional<DadosVariavel> v = LerVariavel(dm().SQLConectionBaseOstravelt(), lVarId);
    // A row that cannot be read leaves the form as a blank new variable.
    if (!v)
        return;
    ui_->edtVariavel->setText(v->nome.trimmed());
    ui_->MemDescVar->setPlainText(v->descricao.trimmed());
    QRadioButton* item = nullptr;
    for (const char* tipo : kTipos)
        if (v->tipoValor == QLatin1String(tipo))
            item = findChild<QRadioButton*>(QStringLiteral("rdgTipoCampo") + QLatin1String(tipo));
    if (!item) {
        // A letter the editor does not know: no type and no value chosen.
        for (QRadioButton* r : ui_->rdgTipoCampo->findChildren<QRadioButton*>())
            r->setAutoExclusive(false), r->setChecked(false), r->setAutoExclusive(true);
        return;
    }
    item->setChecked(true);
    const QString tipo = v->tipoValor;
    // Each type's value goes into the editor that valorSelecionado later reads for that type.
    if (tipo == QLatin1String("C") || tipo == QLatin1String("R"))
        ui_->EdtValVarText->setText(v->valor.trimmed());
    else if (tipo == QLatin1String("N"))
        ui_->mskEditValVar->setText(v->valor);
    else if (tipo == QLatin1String("I"))
        ui_->spintValvar->setValue(v->valor.trimmed().toInt());
    else if (tipo == QLatin1String("D"))
        ui_->DateValVar->setText(v->valor);
    else if (tipo == QLatin1String("S"))
        ui_->MemoSQL->setPlainText(v->valor.trimmed());
}

// Always returns false. Callers only use it to show the warning and move the focus, and a null
// focus is skipped.
bool TfrmAuxCadVariaveis::recusar(const QString& aviso, QWidget* foco)
{
    ui().mostrarAviso(aviso);
    if (foco)
        foco->setFocus();
    return false;
}

void TfrmAuxCadVariaveis::btnGravarClick()
{
    // The checks run in this order: the name, then the value against its type, then the
    // circular-reference check in the knowledge base. The first failure stops the save with the
    // focus on the field at fault.
    const QString nome = ui_->edtVariavel->text().trimmed();
    if (nome.isEmpty()) {
        recusar(QStringLiteral("Informe o Nome da Variável."), ui_->edtVariavel);
        return;
    }
    if (nome.contains(QLatin1Char(' '))) {
        recusar(QStringLiteral("Nome Variável Inválida. Não pode conter espaços."), ui_->edtVariavel);
        return;
    }
    if (ContemCaracteresEspeciais(nome)) {
        recusar(QStringLiteral("Atenção Nome Variável Inválida. Não é Permitido Acentuação ou Caracter especial."),
                ui_->edtVariavel);
        return;
    }
    const QString tipo = tipoSelecionado();
    const QString valor = valorSelecionado();
    QWidget* editor = editorDoTipo(tipo);
    if (valor.isEmpty()) {
        recusar(QStringLiteral("Informe o Valor da Default da Variável."), editor);
        return;
    }
    const RegionalSettings regional;
    if (const QString problema = ProblemaValorVariavel(tipo, valor, regional); !problema.isEmpty()) {
        recusar(problema, editor);
        return;
    }

    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    DadosVariavel v;
    v.id = lVarId;
    v.grupo = lTipoVar;
    v.nome = nome;
    v.descricao = ui_->MemDescVar->toPlainText().trimmed();
    v.tipoValor = tipo;
    v.valor = valor;
    // A public variable belongs to no project (0); a private one belongs to the project given at
    // construction.
    v.projeto = lTipoVar == kGrupoPublicas ? 0 : lVeskConv_id;
    // When altering, the stored row's project replaces this value, so an edit never moves a
    // variable to another project; if the reread fails, the value set above stays.
    if (lVarId) {
        // Altering keeps the row's own project.
        if (const std::optional<DadosVariavel> gravada = LerVariavel(kb, lVarId))
            v.projeto = gravada->projeto;
    }
    if (const QString problema = ProblemaCirculoVariavel(kb, v); !problema.isEmpty()) {
        recusar(problema, editor);
        return;
    }

    if (!GravarVariavel(AmbienteDoModulo(dm()), kb, v))
        return;   // the runner has shown the failure; the entries stay
    ui().mostrarInformacao(QStringLiteral("Variável ") + (lVarId ? QStringLiteral("Alterada") : QStringLiteral("Inserida"))
                           + QStringLiteral(" com Sucesso."));
    // The signal is emitted only after a successful write, so a listener never reloads for a
    // refused or failed save.
    emit variavelGravada();
    accept();
}
