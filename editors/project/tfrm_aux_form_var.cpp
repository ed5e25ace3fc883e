/*
 * Builds and saves the input form of a project's variables. MontarForm reads the lines from the
 * knowledge base and sizes the grid with CriarLinhasGrid. For each line it seeds the value and
 * places a label in column 0, plus a control in column 1 where EscolherControle picks one. Each
 * control writes its edits back through definirValor, keyed by the variable id. Lookup controls
 * run their SQL on the source or target connection after the "@" names are replaced. Ok checks the
 * required fields, every value against its type and the changed values for circular references,
 * then writes all values in one transaction. AbrirFormVariaveis builds the form before opening it.
 */
#include "editors/project/tfrm_aux_form_var.h"

#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/variables.h"
#include "common/text/whole_word.h"
#include "common/ui/uihooks.h"
#include "dbaccess/catalog/catalog_tables.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/module_connections.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "editors/project/cadastro_variaveis.h"
#include "editors/project/check_combo_box.h"
#include "editors/project/controles_form_variaveis.h"
#include "ui_tfrm_aux_form_var.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {
constexpr int kLarguraCombo = 290;
constexpr int kTamanhoValor = 500;

// Side 1 is the source and any other value names the target, matching the lado == 1 tests below.
QString nomeLado(int lado) { return lado == 1 ? QStringLiteral("Origem") : QStringLiteral("Destino"); }
}  // namespace

TfrmAuxFormVar::TfrmAuxFormVar(TDMOstravelt& dm, int _AVeskConversaoId, const QString& _ATipoBaseDest,
                               const QString& _ATipoBaseOrig, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAuxFormVar>()), FVeskConversaoId(_AVeskConversaoId),
      FTipoBaseOrig(_ATipoBaseOrig), FTipoBaseDest(_ATipoBaseDest)
{
    ui_->setupUi(this);
    grade_ = ui_->layoutGridPanelVar;
    // The label column keeps its width and the control column takes the extra.
    grade_->setColumnStretch(0, 0);
    grade_->setColumnStretch(1, 1);
    connect(ui_->btnGravar, &QPushButton::clicked, this, guarded(ui(), [this] { btnGravarClick(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, guarded(ui(), [this] { btnFecharClick(); }));
}

TfrmAuxFormVar::~TfrmAuxFormVar() = default;

QWidget* TfrmAuxFormVar::gridPanelVar() const { return ui_->gridPanelVar; }

void TfrmAuxFormVar::MontarForm()
{
    bool vazio = false;
    {
        // The wait indicator ends with this block, so the empty-form warning below does not show
        // under it.
        WaitGuard espera(ui(), QStringLiteral("Aguarde criando Form..."));
        linhas_ = LerLinhasFormVariaveis(dm().SQLConectionBaseOstravelt(), FVeskConversaoId);
        // This runs even with no lines, which leaves one stretching row for the hint label.
        CriarLinhasGrid(static_cast<int>(linhas_.size()));
        vazio = linhas_.isEmpty();
        if (!vazio) {
            CriarCamposValores();
            QWidget* anterior = nullptr;
            for (int i = 0; i < linhas_.size(); ++i) {
                const LinhaFormVariavel& linha = linhas_.at(i);
                // The stored value is seeded before the control exists, so a line with no control
                // still saves its value, and a required one still counts as filled.
                definirValor(linha.variavelId, linha.valor);
                auto* rotulo = new QLabel(gridPanelVar());
                rotulo->setObjectName(QStringLiteral("lbl") + nomeCampo(linha.variavelId));
                // Required lines get an asterisk in front of the label.
                rotulo->setText((linha.obrigatorio ? QStringLiteral("    * ") : QStringLiteral("     ")) + linha.label
                                + QStringLiteral(": "));
                rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                PosicionarControleGrid(rotulo, 0, i, 1, 1, false);
                // A line with no control keeps only its label and is left out of the tab order.
                if (QWidget* controle = criarControle(linha)) {
                    controle->setObjectName(nomeCampo(linha.variavelId));
                    controle->setToolTip(linha.hint);
                    rotulo->setBuddy(controle);
                    PosicionarControleGrid(controle, 1, i, 1, 1, false);
                    // Tab goes through the lines in their order, then to the buttons; the
                    // form opens with the focus in its first field.
                    if (anterior)
                        setTabOrder(anterior, controle);
                    else
                        controle->setFocus(Qt::OtherFocusReason);
                    anterior = controle;
                }
            }
            // With no control at all, the buttons keep their default tab order.
            if (anterior) {
                setTabOrder(anterior, ui_->btnGravar);
                setTabOrder(ui_->btnGravar, ui_->btnFechar);
            }
        }
    }
    if (vazio) {
        // The empty form says where its lines come from.
        auto* dica = new QLabel(QStringLiteral("Nenhuma variável no formulário: crie-as em \"Variáveis de Entrada\" e "
                                               "coloque-as aqui em \"Configurar Váriaveis para Form\" (menu "
                                               "\"Variáveis\" da grade da etapa 4)."),
                                gridPanelVar());
        dica->setObjectName(QStringLiteral("lblFormVazio"));
        dica->setWordWrap(true);
        // The hint spans both columns of row 0, the only row CriarLinhasGrid(0) made.
        grade_->addWidget(dica, 0, 0, 1, 2);
        ui().mostrarAviso(QStringLiteral("Não à configurações cadastradas para ser exibido no Form."));
    }
}

void TfrmAuxFormVar::CriarLinhasGrid(int quantidade)
{
    // One row more than the lines: it takes the free height below them.
    linhasGrade_ = quantidade + 1;
    // Example: 3 lines give 4 grid rows, rows 0 to 2 for the lines and row 3 stretching.
    grade_->setRowStretch(quantidade, 1);
    int altura = AlturaFormVariaveis(quantidade, height(), ui_->pnBottonFormVar->maximumHeight());
    // Never taller than the screen: the lines scroll instead.
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // 40 pixels of the screen's free height are left over; when no screen is known, the computed
    // height is used as it is.
    if (tela)
        altura = std::min(altura, tela->availableGeometry().height() - 40);
    resize(width(), altura);
}

void TfrmAuxFormVar::CriarCamposValores()
{
    // An existing entry is left untouched, so a variable listed twice keeps a single entry.
    for (const LinhaFormVariavel& linha : linhas_)
        if (!cdsVariaveisValues.contains(nomeCampo(linha.variavelId)))
            cdsVariaveisValues.insert(nomeCampo(linha.variavelId), QString());
}

QWidget* TfrmAuxFormVar::criarControle(const LinhaFormVariavel& linha)
{
    QWidget* pai = gridPanelVar();
    const int id = linha.variavelId;
    // Each case makes one control, loads the stored value into it and connects its edit signal to
    // definirValor for this variable id.
    switch (EscolherControle(linha)) {
    case ControleFormVariavel::SelecaoMultipla: {
        const ResultadoPesquisa r = CarregarDadosPesquisa(linha);
        auto* c = new CheckComboBox(pai);
        c->setFixedWidth(kLarguraCombo);
        c->setDelimiter(QStringLiteral(","));
        c->setProperty("VariavelId", id);
        for (const QStringList& registro : r.linhas) {
            const QString retorno = registro.value(r.colunaRetorno);
            int fim = 0, inicio = 0;
            // An item starts checked when LocalizarPalavra finds its return value in the stored
            // text, which holds the checked values as the combo joins them.
            const bool marcado = LocalizarPalavra(linha.valor, retorno, TReplaceFlags(), fim, inicio);
            // The item shows the return value and the first column, but stores the return value
            // alone.
            c->addCheckItem(retorno + QStringLiteral(" - ") + registro.value(0), retorno, marcado);
        }
        connect(c, &CheckComboBox::checkedTextChanged, this,
                [this, id](const QString& texto) { definirValor(id, texto.trimmed()); });
        return c;
    }
    case ControleFormVariavel::Pesquisa: {
        const ResultadoPesquisa r = CarregarDadosPesquisa(linha);
        auto* c = new TLookupComboVesk(pai);
        c->setVariavelId(id);
        c->setFixedWidth(kLarguraCombo);
        c->setLookup(r.campos, r.linhas, r.colunaRetorno);
        c->setValor(linha.valor);
        connect(c, &QComboBox::editTextChanged, this, [this, id, c] { definirValor(id, c->valor()); });
        return c;
    }
    case ControleFormVariavel::ListaTabelas: {
        auto* c = new TComboBoxVesk(pai);
        c->setVariavelId(id);
        c->setFixedWidth(kLarguraCombo);
        // tipoPesquisa 1 lists the source's tables; any other value lists the target's.
        c->addItems(CarregarListaTabelas(linha.tipoPesquisa == 1 ? 1 : 2));
        // A stored value that is not in the list gives index -1, and setEditText still shows it.
        c->setCurrentIndex(c->findText(linha.valor));
        c->setEditText(linha.valor);
        connect(c, &QComboBox::editTextChanged, this, [this, id](const QString& texto) { definirValor(id, texto); });
        return c;
    }
    case ControleFormVariavel::Texto: {
        auto* c = new TDBEditVesk(pai);
        c->setVariavelId(id);
        c->setFixedWidth(kLarguraCombo);
        // A longer value already stored is kept whole.
        c->setMaxLength(std::max<int>(kTamanhoValor, static_cast<int>(linha.valor.size())));
        c->setText(linha.valor);
        connect(c, &QLineEdit::textChanged, this, [this, id](const QString& texto) { definirValor(id, texto); });
        return c;
    }
    case ControleFormVariavel::Inteiro: {
        auto* c = new TDBSpinEditVesk(pai);
        c->setVariavelId(id);
        c->setMinimumWidth(120);
        // Stored text that is not a whole number loads as 0.
        c->setValue(linha.valor.toInt());
        connect(c, &QSpinBox::valueChanged, this, [this, id](int valor) { definirValor(id, QString::number(valor)); });
        return c;
    }
    case ControleFormVariavel::Data: {
        auto* c = new TDBDateVesk(pai);
        c->setVariavelId(id);
        c->setMinimumWidth(240);
        c->setText(linha.valor);
        connect(c, &ClearableDateEdit::textChanged, this, [this, id](const QString& texto) { definirValor(id, texto); });
        return c;
    }
    case ControleFormVariavel::Numero: {
        auto* c = new TDBMaskEditVesk(pai);
        c->setVariavelId(id);
        c->setFixedWidth(150);
        c->setText(linha.valor);
        connect(c, &QLineEdit::textChanged, this, [this, id](const QString& texto) { definirValor(id, texto); });
        return c;
    }
    case ControleFormVariavel::Nenhum:
        break;
    }
    // Nenhum gives no control, so MontarForm shows only the label.
    return nullptr;
}

TfrmAuxFormVar::ResultadoPesquisa TfrmAuxFormVar::CarregarDadosPesquisa(const LinhaFormVariavel& linha)
{
    // Any tipoPesquisa other than 1 searches the target.
    const int lado = linha.tipoPesquisa == 1 ? 1 : 2;
    const QString tipo = lado == 1 ? FTipoBaseOrig : FTipoBaseDest;
    // Each "@" value put into the SQL is quoted as a literal for the base the search runs on.
    const LiteralTexto literal = [tipo](const QString& valor) { return LiteralTextoSQL(valor, tipo); };
    const QString sql =
        TrocarVariaveis(linha.sqlPesquisa, FVeskConversaoId, dm().SQLConectionBaseOstravelt(), RegionalSettings(), literal);
    const std::optional<Layer> camada = GetClasseConexao(tipo);
    // A missing layer or a closed connection stops building the form with an error that names the
    // variable, instead of showing an empty list.
    if (!camada)
        throw ErroOstravelt(QStringLiteral("Não há conexão de %1 para a pesquisa da variável [%2] (tipo de base \"%3\").")
                                .arg(nomeLado(lado), linha.label, tipo));
    DbConnection& conexao = ConexaoDoModulo(dm(), *camada, lado == 1);
    if (!conexao.connected())
        throw ErroOstravelt(QStringLiteral("A base de %1 não está conectada: a pesquisa da variável [%2] não pode ser "
                                           "executada. Conecte as bases do projeto (2ª etapa) e tente novamente.")
                                .arg(nomeLado(lado), linha.label));
    ResultadoPesquisa r;
    ConnectionQuery consulta(*camada, &conexao);
    consulta.setSQL(sql.trimmed());
    // The rows are read once, from first to last.
    consulta.setForwardOnly(true);
    consulta.open();
    const QSqlRecord registro = consulta.record();
    for (int i = 0; i < registro.count(); ++i) {
        r.campos << registro.fieldName(i);
        // The first field whose name matches the return field, ignoring case, is the return
        // column. Example: campoRetorno "id" with fields NOME and ID gives column 1.
        if (registro.fieldName(i).compare(linha.campoRetorno, Qt::CaseInsensitive) == 0 && r.colunaRetorno < 0)
            r.colunaRetorno = i;
    }
    if (r.colunaRetorno < 0)
        throw ErroOstravelt(QStringLiteral("O Campo Retorno (%1) da variável [%2] não está no resultado do SQL de pesquisa.")
                                .arg(linha.campoRetorno, linha.label));
    // Every value is kept as trimmed text, one list per row, in the field order of r.campos.
    while (consulta.next()) {
        QStringList valores;
        for (int i = 0; i < r.campos.size(); ++i)
            valores << consulta.value(i).toString().trimmed();
        r.linhas << valores;
    }
    return r;
}

// Unlike the searches, a missing layer or closed connection gives an empty list here, not an
// error, and the base kind comes from the context snapshot.
QStringList TfrmAuxFormVar::CarregarListaTabelas(int lado)
{
    const ContextoExecucao c = dm().contexto().snapshot();
    const QString tipo = lado == 1 ? c.TipoBaseOrigem : c.TipoBaseDestino;
    const std::optional<Layer> camada = GetClasseConexao(tipo);
    if (!camada)
        return {};
    DbConnection& conexao = ConexaoDoModulo(dm(), *camada, lado == 1);
    if (!conexao.connected())
        return {};
    const bool zeos = *camada == Layer::Zeos;
    // A Zeos connection goes in the second slot and any other in the first.
    return ListaTabelas(tipo, zeos ? nullptr : &conexao, zeos ? &conexao : nullptr,
                        LeitorConfiguracaoBase(dm().SQLConectionBaseOstravelt(), ui()));
}

void TfrmAuxFormVar::PosicionarControleGrid(QWidget* controle, int coluna, int linha, int colunas, int linhas,
                                            bool substituir)
{
    // A widget may go only in column 0 or 1 and in a row CriarLinhasGrid made; anything else
    // throws, naming the grid.
    if (coluna < 0 || coluna > 1 || linha < 0 || linha >= linhasGrade_)
        throw ErroOstravelt(QStringLiteral("Valor [%1,%2] Fora da Faixa '%3'.")
                                .arg(coluna)
                                .arg(linha)
                                .arg(gridPanelVar()->objectName()));
    if (substituir) {
        // With substituir, a different widget already in the cell is taken out of the layout and
        // hidden, not deleted.
        if (QLayoutItem* ocupado = grade_->itemAtPosition(linha, coluna); ocupado && ocupado->widget()
            && ocupado->widget() != controle) {
            QWidget* anterior = ocupado->widget();
            grade_->removeWidget(anterior);
            anterior->hide();
        }
    }
    // Removing first lets a widget be moved without appearing in the grid twice; for a new widget
    // this does nothing.
    grade_->removeWidget(controle);
    const Qt::Alignment alinhamento =
        coluna == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    // addWidget takes the row span before the column span, hence linhas before colunas.
    grade_->addWidget(controle, linha, coluna, linhas, colunas, alinhamento);
}

QStringList TfrmAuxFormVar::obrigatoriosVazios() const
{
    QStringList vazios;
    // Collects the labels of required lines whose trimmed value is blank, in line order.
    for (const LinhaFormVariavel& linha : linhas_)
        if (linha.obrigatorio && valorCampo(linha.variavelId).trimmed().isEmpty())
            vazios << linha.label;
    return vazios;
}

void TfrmAuxFormVar::btnGravarClick()
{
    // The control being edited gives up its value first.
    gridPanelVar()->setFocus();
    for (const LinhaFormVariavel& linha : linhas_) {
        // The first blank required field stops the save, with its label in the warning.
        if (linha.obrigatorio && valorCampo(linha.variavelId).trimmed().isEmpty()) {
            ui().mostrarAviso(QStringLiteral("Campo [") + linha.label + QStringLiteral("] Obrigatório o Preenchimento."));
            return;
        }
    }
    const RegionalSettings regional;
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    for (const LinhaFormVariavel& linha : linhas_) {
        const QString valor = valorCampo(linha.variavelId).trimmed();
        // A value the replacement cannot read would make every later text with an "@" fail.
        if (const QString problema = ProblemaValorVariavel(linha.tipoValor, valor, regional); !problema.isEmpty()) {
            ui().mostrarAviso(QStringLiteral("Campo [") + linha.label + QStringLiteral("]: ") + problema);
            return;
        }
        // Only changed values are checked for circular references; an unchanged value is the one
        // that came from the stored row.
        if (valor == linha.valor)
            continue;
        DadosVariavel v;
        v.id = linha.variavelId;
        v.nome = linha.nome;
        v.valor = valor;
        v.projeto = linha.projeto;
        if (const QString problema = ProblemaCirculoVariavel(kb, v); !problema.isEmpty()) {
            ui().mostrarAviso(QStringLiteral("Campo [") + linha.label + QStringLiteral("]: ") + problema);
            return;
        }
    }

    const AmbienteScriptSQL ambiente = AmbienteDoModulo(dm());
    TransacaoConexao transacao(&kb);
    transacao.iniciar();
    // Every line is written, changed or not, with its trimmed value bound as a memo and its id as
    // an integer.
    for (const LinhaFormVariavel& linha : linhas_) {
        if (!ExecutarScriptSQL(ambiente,
                               QStringLiteral("UPDATE VESK_VARIAVEIS FV SET FV.VESK_VARIAVEIS_VALOR = ? "
                                              "WHERE FV.VESK_VARIAVEIS_ID = ?"),
                               &kb, {QStringLiteral("ftMemo"), QStringLiteral("ftInteger")},
                               {valorCampo(linha.variavelId).trimmed(), linha.variavelId}, false, false, nullptr,
                               QString(), nullptr, false, false))
            return;   // shown by the runner; the transaction rolls back and the window stays
    }
    // The commit comes before the success message, so the message never shows for values that were
    // not stored.
    transacao.commit();
    ui().mostrarInformacao(QStringLiteral("Salvo com Sucesso."));
    accept();
}

void TfrmAuxFormVar::btnFecharClick()
{
    // Moving the focus makes the field being edited give up its value before the required check.
    gridPanelVar()->setFocus();
    const QStringList vazios = obrigatoriosVazios();
    if (vazios.isEmpty()) {
        reject();
        return;
    }
    QString lista;
    for (const QString& label : vazios)
        lista += label + QLatin1Char('\r');
    ui().mostrarAviso(QStringLiteral("O(s) Seguinte(s) Campo(s) são Obrigatório(s): \r") + lista);
    // With required fields blank, closing needs a yes; a no keeps the form open.
    if (ui().perguntar(QStringLiteral("Deseja Realmente Cancelar?")))
        reject();
}

TfrmAuxFormVar* AbrirFormVariaveis(TDMOstravelt& dm, int projeto, const QString& tipoBaseDestino,
                                   const QString& tipoBaseOrigem, QWidget* parent)
{
    // The unique_ptr holds the form while MontarForm runs, so a throw from building deletes it;
    // ownership passes to Qt only afterwards.
    auto form = std::make_unique<TfrmAuxFormVar>(dm, projeto, tipoBaseDestino, tipoBaseOrigem, parent);
    form->MontarForm();
    TfrmAuxFormVar* aberto = form.release();
    // Delete-on-close is set only once the form is built. open() shows it window-modal and returns
    // at once, so the returned pointer is valid until the form closes.
    aberto->setAttribute(Qt::WA_DeleteOnClose);
    aberto->open();
    return aberto;
}
