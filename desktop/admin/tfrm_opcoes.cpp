/*
 * Options window with one page per database kind plus a general page, chosen by an exclusive group
 * of buttons. configuracoes maps each setting name to the page and control that shows it.
 * carregarPagina reads a page's settings into its controls through GetConfiguracao. gravarPagina
 * checks the page's required fields and writes the values back with SetConfiguracao. Leaving a
 * page saves it first: mudarPagina refuses to switch while the page in FOpcoesOld fails to save,
 * and Gravar saves only the page in view before accepting.
 */
#include "desktop/admin/tfrm_opcoes.h"

#include "common/config/settings_store.h"
#include "common/users/permissoes_usuario.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/catalog/catalog_count.h"
#include "desktop/admin/permissoes_menu.h"
#include "desktop/base/guarded_slot.h"
#include "ui_tfrm_opcoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QShowEvent>

namespace {

using T = TTypeBaseTarget;

// A page: its kind, the object names of its button and panel, and its required line edits.
struct Pagina {
    T tipo;
    const char* botao;
    const char* painel;
    // The required fields in the order they are checked.
    std::initializer_list<const char*> obrigatorios;
};

// Each kind appears once, so pagina finds at most one match; this order is the order the buttons
// join the group.
const Pagina kPaginas[] = {
    {T::tbFirebird, "btnFibebird", "pnOpcoesFb",
     {"edtDateFb", "edtTimeFb", "edtTimeStampFB", "edtCamFisExtTab", "edtCamMapExtTab"}},
    {T::tbInterbase, "btnInterbase", "pnOpcoesIB", {"edtDateIB", "edtTimeIB", "edtTimeStampIB"}},
    {T::tbSQLServer, "btnSQLServer", "pnOpcoesSQLServ",
     {"edtDatetimeSQLServ", "edtTimeSQLServ", "edtDateSQLServ", "EdtSchemaSQLServer", "EdtCamFisArqCSV",
      "EdtCamMapArqCSV", "edtDeliminBlkInsSQLServ"}},
    {T::tbMySQL, "btnMySQL", "pnMySQL", {"edtDateMySQL", "edtTimeMySQL", "edtTimeStampMySQL"}},
    {T::tbPostgreSQL, "btnPostgreSQL", "pnPostgreSQL",
     {"edtTimeStampPostgreSQL", "edtTimePostgreSQL", "edtDatePostgreSQL", "edtSchemaPostgreSQL",
      "edtDeliminBlkInsSQLServPost", "EdtCamFisArqCSVPost", "EdtCamMapArqCSVPost"}},
    {T::tbOracle, "btnOracle", "pnOracle",
     {"edtTimeStampOracle", "edtToTimeStampOracle", "edtDateOracle", "edtToDateOracle", "edtOwnerOracle"}},
    {T::tbAccess, "btnAccess", "pnAccess", {"edtDateAccess", "edtTimeAccess", "edtTimeStampAccess"}},
    {T::tbGeral, "btnGeral", "pnOpcoesGeral", {}},
    {T::tbSQLite, "btnSQLite", "pnSQLite", {"edtDateSQLite", "edtTimeSQLite", "edtDateTimeSQLite"}},
    {T::tbCSV, "btnCSV", "pnCSV", {"edtDateCSV", "edtTimeCSV", "edtTimeStampCSV"}},
    {T::tbODBC, "btnODBC", "pnODBC", {"edtDateODBC", "edtTimeODBC", "edtTimeStampODBC"}},
};

const Pagina& pagina(T tipo)
{
    for (const Pagina& p : kPaginas)
        if (p.tipo == tipo)
            return p;
    // An unknown kind, tbNone included, gets the Firebird page.
    return kPaginas[0];
}

// Turns the tables' C strings into QString for findChild and the settings calls.
QString s(const char* texto) { return QString::fromUtf8(texto); }

// Shown by gravarPagina when saving the general page would switch user control on with no user
// able to reach the security windows.
const QString kAvisoSemAdministrador = QStringLiteral(
    "Atenção o Controle de Usuário e Senha não pode ser ativado: nenhum usuário cadastrado pertence a um grupo "
    "com acesso às janelas de segurança (Opções, Segurança, Grupo Usuários, Permissões e Usuários), e todos "
    "ficariam sem acesso ao sistema.\r\nCadastre um usuário em um grupo com essas permissões antes de ativá-lo.");

}  // namespace

const QList<TfrmOpcoes::ConfiguracaoTela>& TfrmOpcoes::configuracoes()
{
    // Built once, on the first call. The control's type decides how a value is read and written: a
    // line edit holds text, a check box S or N, a combo box an item's text, and RgValidacoes an
    // index.
    static const QList<ConfiguracaoTela> lista = {
        {T::tbFirebird, "FORMATDATE_FIREBIRD", "edtDateFb"},
        {T::tbFirebird, "FORMATTIME_FIREBIRD", "edtTimeFb"},
        {T::tbFirebird, "FORMATTIMESTAMP_FIREBIRD", "edtTimeStampFB"},
        {T::tbFirebird, "BLKINS_CAMARQ_FISICO_FB", "edtCamFisExtTab"},
        {T::tbFirebird, "BLKINS_CAMARQ_MAPEADO_FB", "edtCamMapExtTab"},
        {T::tbSQLServer, "FORMATDATETIME_SQLSERVER", "edtDatetimeSQLServ"},
        {T::tbSQLServer, "FORMATTIME_SQLSERVER", "edtTimeSQLServ"},
        {T::tbSQLServer, "FORMATDATE_SQLSERVER", "edtDateSQLServ"},
        {T::tbSQLServer, "SCHEMA_CREATE_TABLE_SQLSERVER", "EdtSchemaSQLServer"},
        {T::tbSQLServer, "BLKINS_CAMARQ_FISICO_SQLSVR", "EdtCamFisArqCSV"},
        {T::tbSQLServer, "BLKINS_CAMARQ_MAPEADO_SQLSVR", "EdtCamMapArqCSV"},
        {T::tbSQLServer, "BLKINS_DELIMINITADOR_SQLSVR", "edtDeliminBlkInsSQLServ"},
        {T::tbSQLServer, "BLKINS_REMOV_ARQCSV_SQLSVR", "chkRemoveArqCsvSqlServer"},
        {T::tbInterbase, "FORMATDATE_INTERBASE", "edtDateIB"},
        {T::tbInterbase, "FORMATTIME_INTERBASE", "edtTimeIB"},
        {T::tbInterbase, "FORMATTIMESTAMP_INTERBASE", "edtTimeStampIB"},
        {T::tbMySQL, "FORMATDATE_MYSQL", "edtDateMySQL"},
        {T::tbMySQL, "FORMATTIME_MYSQL", "edtTimeMySQL"},
        {T::tbMySQL, "FORMATTIMESTAMP_MYSQL", "edtTimeStampMySQL"},
        {T::tbPostgreSQL, "FORMATDATE_POSTGRESQL", "edtDatePostgreSQL"},
        {T::tbPostgreSQL, "FORMATTIME_POSTGRESQL", "edtTimePostgreSQL"},
        {T::tbPostgreSQL, "FORMATTIMESTAMP_POSTGRESQL", "edtTimeStampPostgreSQL"},
        {T::tbPostgreSQL, "SCHEMA_CREATE_TABLE_POSTGRESQL", "edtSchemaPostgreSQL"},
        {T::tbPostgreSQL, "BLKINS_CAMARQ_FISICO_POSTGRES", "EdtCamFisArqCSVPost"},
        {T::tbPostgreSQL, "BLKINS_CAMARQ_MAPEADO_POSTGRES", "EdtCamMapArqCSVPost"},
        {T::tbPostgreSQL, "BLKINS_DELIMINITADOR_POSTGRES", "edtDeliminBlkInsSQLServPost"},
        {T::tbPostgreSQL, "BLKINS_REMOV_ARQCSV_POSTGRES", "chkRemoveArqCsvSqlServerPost"},
        {T::tbOracle, "FORMATDATE_ORACLE", "edtDateOracle"},
        {T::tbOracle, "FORMATTIMESTAMP_ORACLE", "edtTimeStampOracle"},
        {T::tbOracle, "FORMATTODATE_ORACLE", "edtToDateOracle"},
        {T::tbOracle, "FORMATTOTIMESTAMP_ORACLE", "edtToTimeStampOracle"},
        {T::tbOracle, "SCHEMA_CREATE_TABLE_ORACLE", "edtOwnerOracle"},
        {T::tbOracle, "OWNER_TABLE_ORACLE", "chkOwnerOracle"},
        {T::tbAccess, "FORMATDATE_ACCESS", "edtDateAccess"},
        {T::tbAccess, "FORMATTIME_ACCESS", "edtTimeAccess"},
        {T::tbAccess, "FORMATTIMESTAMP_ACCESS", "edtTimeStampAccess"},
        {T::tbGeral, "DEFAULT_COLCHET_ODBC_ORG", "chkBoxColchetTables"},
        {T::tbGeral, "DEFAULT_REGIST_VALID", "RgValidacoes"},
        {T::tbGeral, "DEFAULT_OWNER_SYBASE_OR", "chkDefOwnerSyBase"},
        {T::tbGeral, "PREFIXO_TABELAS_DEST", "edtPrefixoDest"},
        {T::tbGeral, "CONVERT_STRING_LOWER_UPPER", "cbCharCase"},
        {T::tbGeral, "OWNER_TABLE_SYBASE_OR", "edtOwnerSyBase"},
        {T::tbGeral, "EXPORT_VALUES_BLOB_STRING", "chkExportBlobString"},
        {T::tbGeral, "ATIVA_CONTROLE_USUARIO", "chkControlLogin"},
        {T::tbGeral, "ATIVAR_SERVICE", "chkAtivarServiceOstravelt"},
        {T::tbGeral, "ATIVAR_FORM_VARIAVEIS", "chkAtivarFormVar"},
        {T::tbCSV, "FORMATDATE_CSV", "edtDateCSV"},
        {T::tbCSV, "FORMATTIME_CSV", "edtTimeCSV"},
        {T::tbCSV, "FORMATDATETIME_CSV", "edtTimeStampCSV"},
        {T::tbSQLite, "FORMATDATE_SQLITE", "edtDateSQLite"},
        {T::tbSQLite, "FORMATTIME_SQLITE", "edtTimeSQLite"},
        {T::tbSQLite, "FORMATDATETIME_SQLITE", "edtDateTimeSQLite"},
        {T::tbODBC, "FORMATDATE_ODBC", "edtDateODBC"},
        {T::tbODBC, "FORMATTIME_ODBC", "edtTimeODBC"},
        {T::tbODBC, "FORMATDATETIME_ODBC", "edtTimeStampODBC"},
    };
    return lista;
}

TfrmOpcoes::TfrmOpcoes(TDMOstravelt& dm, QWidget* parent) : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmOpcoes>())
{
    ui_->setupUi(this);
    // Exclusive, so checking one page button in mostrarPagina unchecks the others.
    auto* grupo = new QButtonGroup(this);
    grupo->setExclusive(true);
    for (const Pagina& p : kPaginas) {
        // The lookup is by object name, so a button or panel renamed in the form must be renamed
        // in kPaginas too.
        auto* botao = findChild<QAbstractButton*>(s(p.botao));
        grupo->addButton(botao);
        const T tipo = p.tipo;
        // The kind is captured by value: each button switches to its own page, saving the current
        // one first.
        connect(botao, &QAbstractButton::clicked, this, guarded(ui(), [this, tipo] { mudarPagina(tipo); }));
    }
    connect(ui_->btnGravar, &QPushButton::clicked, this, guarded(ui(), [this] { btnGravarClick(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);

    const std::pair<QAbstractButton*, const char*> pastas[] = {
        {ui_->btnSelFolderFisTabExt, "edtCamFisExtTab"}, {ui_->btnSelFolderMapTabExt, "edtCamMapExtTab"},
        {ui_->btnCamFisArqCSV, "EdtCamFisArqCSV"},       {ui_->btnCamMapArqCSV, "EdtCamMapArqCSV"},
        {ui_->btnCamFisArqCSVPost, "EdtCamFisArqCSVPost"}, {ui_->btnCamMapArqCSVPost, "EdtCamMapArqCSVPost"}};
    for (const auto& [botao, campo] : pastas) {
        // The name points into a string literal, so the lambda can keep the pointer.
        const char* c = campo;
        connect(botao, &QAbstractButton::clicked, this, guarded(ui(), [this, c] { escolherPasta(c); }));
    }

    // clicked: only what the user does, never what loading a page sets.
    connect(ui_->chkControlLogin, &QCheckBox::clicked, this, guarded(ui(), [this] {
                // Only ticking is checked; unticking needs no users.
                if (!ui_->chkControlLogin->isChecked())
                    return;
                DbConnection& kb = this->dm().SQLConectionBaseOstravelt();
                // An empty condition counts every row of VESK_USUARIO; with none, the tick is
                // taken back at once.
                if (GetQtdRegistros(QStringLiteral("VESK_USUARIO"), QStringLiteral("Firebird"), &kb, QString(), false,
                                    nullptr)
                    == 0) {
                    ui().mostrarAviso(QStringLiteral("Para Ativar o Controle de Acesso precisa-se ter pelo menos um "
                                                     "usuário cadastro."));
                    ui_->chkControlLogin->setChecked(false);
                }
            }));
    // Only a reminder: nothing is stored until the general page is saved.
    connect(ui_->chkAtivarServiceOstravelt, &QCheckBox::clicked, this, [this](bool marcado) {
        ui().mostrarInformacao(marcado ? QStringLiteral("Parâmetro Ativado. Lembre-se de reinciar o Ostravelt e o "
                                                        "OstraveltService.")
                                       : QStringLiteral("Parâmetro Desativado. Lembre-se de reiniciar o Ostravelt e o "
                                                        "OstraveltService."));
    });
    connect(ui_->chkDefOwnerSyBase, &QCheckBox::clicked, this, [this](bool marcado) {
        // The default owner and a typed owner exclude each other: ticking the default empties and
        // locks the field.
        if (marcado)
            ui_->edtOwnerSyBase->clear();
        ui_->edtOwnerSyBase->setEnabled(!marcado);
    });
    // toggled, unlike clicked, also fires when carregarPagina changes the box, so the group
    // follows a loaded value too.
    connect(ui_->chkOwnerOracle, &QCheckBox::toggled, ui_->grpOwnerOracle, &QWidget::setEnabled);
}

TfrmOpcoes::~TfrmOpcoes() = default;

void TfrmOpcoes::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // Each opening by the program starts again on the Firebird page; a restore by the system keeps
    // the current page.
    if (!event->spontaneous())
        runGuarded(ui(), [this] { FormShow(); });
}

void TfrmOpcoes::FormShow()
{
    // With no previous page, mudarPagina saves nothing before loading Firebird, so fields left
    // from an earlier opening are not written back.
    FOpcoesOld = T::tbNone;
    mudarPagina(T::tbFirebird);
}

void TfrmOpcoes::mostrarPagina(T tipo)
{
    const Pagina& p = pagina(tipo);
    // The button is checked too, for when the page is chosen in code and not by its button.
    findChild<QAbstractButton*>(s(p.botao))->setChecked(true);
    ui_->pgOpcoes->setCurrentWidget(findChild<QWidget*>(s(p.painel)));
}

bool TfrmOpcoes::mudarPagina(T tipo)
{
    // A failed save keeps the user on the old page; gravarPagina has already shown it and focused
    // the field.
    if (FOpcoesOld != T::tbNone && !gravarPagina(FOpcoesOld))
        return false;
    mostrarPagina(tipo);
    carregarPagina(tipo);
    // Set last, so it always names a page that was shown and loaded.
    FOpcoesOld = tipo;
    return true;
}

void TfrmOpcoes::carregarPagina(T tipo)
{
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    for (const ConfiguracaoTela& c : configuracoes()) {
        if (c.pagina != tipo)
            continue;
        const QString valor = GetConfiguracao(s(c.nome), kb, ui());
        QWidget* controle = findChild<QWidget*>(s(c.controle));
        if (auto* e = qobject_cast<QLineEdit*>(controle)) {
            e->setText(valor);
        } else if (auto* k = qobject_cast<QCheckBox*>(controle)) {
            // Any value other than S, an empty one included, unticks the box.
            k->setChecked(valor == QLatin1String("S"));
        } else if (auto* l = qobject_cast<QComboBox*>(controle)) {
            // A value matching no item gives index -1, an empty selection, which gravarPagina then
            // leaves as stored.
            l->setCurrentIndex(l->findText(valor, Qt::MatchExactly));
        } else if (controle == ui_->RgValidacoes) {
            bool numero = false;
            // A missing or non-numeric value selects the first option; an index past the two
            // selects none.
            int indice = valor.toInt(&numero);
            if (!numero)
                indice = 0;
            const QList<QRadioButton*> itens = {ui_->rbValidacoesLinha, ui_->rbValidacoesColuna};
            // An auto-exclusive radio button that is checked cannot be unchecked with
            // setChecked(false), so exclusion is lifted while both are set and then restored.
            for (QRadioButton* r : itens)
                r->setAutoExclusive(false);
            for (int i = 0; i < itens.size(); ++i)
                itens[i]->setChecked(i == indice);
            for (QRadioButton* r : itens)
                r->setAutoExclusive(true);
        }
    }
    if (tipo == T::tbGeral)
        ui_->edtOwnerSyBase->setEnabled(!ui_->chkDefOwnerSyBase->isChecked());
    // Set here as well, since toggled does not fire when the loaded value equals the box's current
    // state.
    if (tipo == T::tbOracle)
        ui_->grpOwnerOracle->setEnabled(ui_->chkOwnerOracle->isChecked());
}

bool TfrmOpcoes::gravarPagina(T tipo)
{
    const Pagina& p = pagina(tipo);
    // Checked in the table's order; the first blank one stops the save.
    for (const char* nome : p.obrigatorios) {
        auto* campo = findChild<QLineEdit*>(s(nome));
        // The Oracle owner is asked for only while the owner is to be written on tables.
        if (campo == ui_->edtOwnerOracle && !ui_->chkOwnerOracle->isChecked())
            continue;
        if (!campo->text().trimmed().isEmpty())
            continue;
        // The page is brought back into view so the focused field can be seen; this matters when
        // the save runs on the way to another page.
        mostrarPagina(tipo);
        ui().mostrarAviso(QStringLiteral("Campo em Foco não pode ser Nulo."));
        campo->setFocus();
        return false;
    }
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    // Checked after the required fields and before anything is written, so a refusal stores
    // nothing of the general page.
    if (tipo == T::tbGeral && !controleUsuarioPodeSerAtivado()) {
        mostrarPagina(tipo);
        ui().mostrarAviso(kAvisoSemAdministrador);
        ui_->chkControlLogin->setFocus();
        return false;
    }
    for (const ConfiguracaoTela& c : configuracoes()) {
        if (c.pagina != tipo)
            continue;
        QWidget* controle = findChild<QWidget*>(s(c.controle));
        QString valor;
        if (auto* e = qobject_cast<QLineEdit*>(controle)) {
            valor = e->text().trimmed();
        } else if (auto* k = qobject_cast<QCheckBox*>(controle)) {
            valor = k->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        } else if (auto* l = qobject_cast<QComboBox*>(controle)) {
            // A stored value that matched no item is kept as it is.
            if (l->currentIndex() < 0)
                continue;
            valor = l->currentText();
        } else if (controle == ui_->RgValidacoes) {
            // With neither radio checked (a loaded index past the two), nothing is written.
            if (ui_->rbValidacoesLinha->isChecked())
                valor = QStringLiteral("0");
            else if (ui_->rbValidacoesColuna->isChecked())
                valor = QStringLiteral("1");
            else
                continue;
        }
        // A failed write ends the whole save by throwing; settings of this page written before it
        // stay written.
        if (!SetConfiguracao(s(c.nome), valor, kb, ui()))
            throw CancelamentoSilencioso();
    }
    return true;
}

bool TfrmOpcoes::controleUsuarioPodeSerAtivado()
{
    // Unticked means there is nothing to check.
    if (!ui_->chkControlLogin->isChecked())
        return true;
    DbConnection& kb = dm().SQLConectionBaseOstravelt();
    // Only switching it on is checked: a base already under user control stays so.
    if (GetConfiguracao(QStringLiteral("ATIVA_CONTROLE_USUARIO"), kb, ui()) == QLatin1String("S"))
        return true;
    // At least one user must be granted every item of ItensMenuSeguranca.
    return ExisteUsuarioComPermissoes(ItensMenuSeguranca(), kb);
}

void TfrmOpcoes::btnGravarClick()
{
    // Before any page is loaded, the Firebird page is saved.
    const T atual = FOpcoesOld != T::tbNone ? FOpcoesOld : T::tbFirebird;
    if (gravarPagina(atual))
        accept();
}

void TfrmOpcoes::escolherPasta(const char* campo)
{
    auto* edit = findChild<QLineEdit*>(s(campo));
    const QString pasta = ui().escolherPasta(QStringLiteral("Selecione o Diretório"), edit->text().trimmed());
    QString escolhida = pasta.trimmed();
    // An empty answer means the choice was cancelled, and the field keeps its text.
    if (escolhida.isEmpty())
        return;
    // Like the defaults, a folder ends with its separator: file names are appended to it.
    if (!escolhida.endsWith(QLatin1Char('/')))
        escolhida += QLatin1Char('/');
    edit->setText(escolhida);
}
