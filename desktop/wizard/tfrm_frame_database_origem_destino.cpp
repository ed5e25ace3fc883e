/*
 * Step 2's frame of connection settings for the source and target sides. Each side has a kind list
 * that switches a stacked widget of per-kind panels, plus a version list and a file-dialog state.
 * The kind and version handlers adjust that state's filter and title before the pickers use it.
 * Connecting reads the current panel, stores the kind in the shared run context, opens the data
 * module connection for the kind's access layer, saves the settings to the project's section and
 * locks the panel. Disconnecting closes the connection and unlocks the panel. Loading a project
 * fills the panels from its saved sections.
 */
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"

#include "common/config/config_file.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/wait_and_alerts.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/odbc_sources.h"
#include "dbaccess/connection/sqlite_file.h"
#include "common/ui/silent_cancel.h"
#include "desktop/base/file_dialog_filter.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/paineis_conexao_widgets.h"
#include "desktop/wizard/tfrm_aux_get_ini_setting_sc_tg.h"
#include "ui_tfrm_frame_database_origem_destino.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace {

const QString kFiltroFirebird = QStringLiteral(
    "Banco Firebird/Interbase (*.GDB)|*.GDB|Banco Firebird (*.FDB)|*.FDB|Todos Arquivos (*.*)|*.*");
const QString kFiltroInterbase = QStringLiteral(
    "Banco Firebird/Interbase (*.GDB)|*.GDB|Banco Interbase (*.IB)|*.IB|Todos Arquivos (*.*)|*.*");
const QString kFiltroSQLite = QStringLiteral(
    "Todos SQLite DataBases(*.db *.sdb *.sqlite *.db3)|*.DB *.SDB *.SQLITE *.DB3 |Todos Arquivos (*.*)|*.*");
const QString kFiltroXls = QStringLiteral("Arquivo Excel (*.XLS)|*.XLS");
const QString kFiltroXlsx = QStringLiteral("Arquivo Excel (*.XLSX)|*.XLSX");
const QString kFiltroMdb = QStringLiteral("Arquivo Access (*.MDB)|*.MDB");
const QString kFiltroAccdb = QStringLiteral("Arquivo Access (*.ACCDB)|*.ACCDB");
const QString kFiltroSystemDatabase = QStringLiteral("Arquivo System Database Access (*.MDW)|*.MDW");
const QString kTituloAccess = QStringLiteral("Selecione o Banco de Dados Access");
const QString kTituloExcel = QStringLiteral("Selecione o Arquivo Excel");

// Every value other than tcDestino, tcAll included, counts as the source.
bool origem(TTypeConnection lado) { return lado != TTypeConnection::tcDestino; }

// The controls of a side that the enabling rules of its check boxes and options govern.
struct Credenciais {
    // The three members are object names, looked up with findChild when the rules are wired.
    const char* caixa;       // ticked: user and password disabled
    const char* usuario;
    const char* senha;
};
const Credenciais kCaixasOrigem[] = {{"chkODBCSenhaBranco", "edtUsuarioODBC", "edtSenhaODBC"},
                                     {"chkSenhaBrancSyBase9Or", "EdUserSyBase9Or", "EdSenhaSyBase9Or"},
                                     {"chkParadoxSenhaBranco", "EdtUserParadoxOrg", "edtSenhaParadoxOrg"}};
const Credenciais kCaixasDestino[] = {{"chkODBCSenhaBrancoDest", "edtUsuarioODBCDest", "edtSenhaODBCDest"}};

// Server fields that are disabled (not only read-only) while their side is connected.
bool servidorDesabilitado(const QString& nome)
{
    return nome == QLatin1String("EdServMySQLOr") || nome == QLatin1String("EdServMySQLDs")
        || nome == QLatin1String("edtServerOraOrg") || nome == QLatin1String("edtServerOraDest")
        || nome == QLatin1String("edtServerPostgreOrig");
}

}  // namespace

TfrmFrameDataBaseOrigemDestino::TfrmFrameDataBaseOrigemDestino(TDMOstravelt& dm, QWidget* parent)
    : TfrmFramePrincipal(dm, parent), ui_(std::make_unique<Ui::TfrmFrameDataBaseOrigemDestino>())
{
    ui_->setupUi(this);
    // The kind lists are the panel table's: what is offered is what can be saved and loaded.
    for (TTypeConnection lado : {TTypeConnection::tcOrigem, TTypeConnection::tcDestino}) {
        QComboBox* tipos = listaTipos(lado);
        tipos->clear();
        tipos->addItems(TiposDoLado(lado));
        tipos->setCurrentIndex(0);
        // The version list stays hidden until tipoMudou picks a kind that has versions.
        listaVersoes(lado)->hide();
    }
    // Until a kind is chosen, the pickers use these filters with no starting file.
    dialogoOrigem_ = {qtFileFilter(QStringLiteral("Banco Firebird (*.GDB)|*.GDB *.FD|Banco Firebird (*.FDB)|*.FDB|"
                                                  "Banco Interbase (*.IB)|*.IB")),
                      QStringLiteral("Selecione a Base de Dados"), QString()};
    dialogoDestino_ = {qtFileFilter(QStringLiteral("Banco Firebird (*.GDB)|*.GDB|Banco Firebird (*.FDB)|*.FDB|"
                                                   "Banco Interbase(*.IB)|*.IB")),
                       QStringLiteral("Selecione a Base de Dados"), QString()};
    // The target's system-database user and password start disabled; the Access rules wired below
    // enable them once a system database is typed.
    ui_->EdiUserAccessSystemDest->setEnabled(false);
    ui_->edtSenhaAccessSystemDest->setEnabled(false);
    ligarComandos();
    ligarHabilitacoes();
    // Both sides start on the first kind with its panel shown, the design filters kept.
    ui_->pgPaineisOrigem->setCurrentWidget(findChild<QWidget*>(QStringLiteral("pnFirebirdOr")));
    ui_->pgPaineisDestino->setCurrentWidget(findChild<QWidget*>(QStringLiteral("PnFirebird")));
}

TfrmFrameDataBaseOrigemDestino::~TfrmFrameDataBaseOrigemDestino() = default;

QComboBox* TfrmFrameDataBaseOrigemDestino::listaTipos(TTypeConnection lado) const
{
    return origem(lado) ? ui_->cbbTipoBase : ui_->cbbFonteBasesDest;
}

QComboBox* TfrmFrameDataBaseOrigemDestino::listaVersoes(TTypeConnection lado) const
{
    return origem(lado) ? ui_->CbVersaoOrig : ui_->CbVersaoDest;
}

QString TfrmFrameDataBaseOrigemDestino::tipoSelecionado(TTypeConnection lado) const
{
    return listaTipos(lado)->currentText().trimmed();
}

const PainelConexao* TfrmFrameDataBaseOrigemDestino::painelAtual(TTypeConnection lado) const
{
    return PainelDoTipo(lado, tipoSelecionado(lado));
}

DbConnection* TfrmFrameDataBaseOrigemDestino::conexaoDoTipo(TTypeConnection lado, const QString& tipo) const
{
    // A kind without a known access layer yields no connection, so conectado reports false for it.
    const std::optional<Layer> layer = GetClasseConexao(tipo);
    if (!layer)
        return nullptr;
    TDMOstravelt& d = dm();
    switch (*layer) {
    case Layer::DbExpress:
        return origem(lado) ? &d.SQLConectionBaseOrigem() : &d.SQLConectionBaseDestino();
    case Layer::Ado:
        return origem(lado) ? &d.ADOConectionOrigem() : &d.ADOConectionDestino();
    case Layer::Zeos:
        return origem(lado) ? &d.ZConnectionOrigem() : &d.ZConnectionDestino();
    }
    return nullptr;
}

bool TfrmFrameDataBaseOrigemDestino::conectado(TTypeConnection lado) const
{
    const DbConnection* c = conexaoDoTipo(lado, tipoSelecionado(lado));
    return c && c->connected();
}

ArgumentosConexao TfrmFrameDataBaseOrigemDestino::parametros(TTypeConnection lado) const
{
    const PainelConexao* painel = painelAtual(lado);
    // A kind without a panel still carries its name, so callers know which kind was chosen.
    if (!painel) {
        ArgumentosConexao vazio;
        vazio._ATipoConexao = tipoSelecionado(lado);
        return vazio;
    }
    return LerPainelConexao(*this, *painel);
}

bool TfrmFrameDataBaseOrigemDestino::suporteTransacionalDestino() const
{
    return ui_->chkSuporteTransactionDest->isChecked();
}

void TfrmFrameDataBaseOrigemDestino::escolherTipo(TTypeConnection lado, const QString& tipo)
{
    QComboBox* lista = listaTipos(lado);
    // Unknown text changes nothing. A known one runs the same handler as a user's choice, because
    // setting the index in code does not emit activated.
    const int i = lista->findText(tipo, Qt::MatchExactly);
    if (i < 0)
        return;
    lista->setCurrentIndex(i);
    tipoMudou(lado);
}

void TfrmFrameDataBaseOrigemDestino::escolherVersao(TTypeConnection lado, const QString& versao)
{
    QComboBox* lista = listaVersoes(lado);
    const int i = lista->findText(versao, Qt::MatchExactly);
    if (i < 0)
        return;
    lista->setCurrentIndex(i);
    versaoMudou(lado);
}

void TfrmFrameDataBaseOrigemDestino::ligarComandos()
{
    UiHooks& h = dm().ui();
    using L = TTypeConnection;
    // activated: only the user's choice runs the handlers, not a selection made in code.
    connect(ui_->cbbTipoBase, &QComboBox::activated, this, guarded(h, [this] { tipoMudou(L::tcOrigem); }));
    connect(ui_->cbbFonteBasesDest, &QComboBox::activated, this, guarded(h, [this] { tipoMudou(L::tcDestino); }));
    connect(ui_->CbVersaoOrig, &QComboBox::activated, this, guarded(h, [this] { versaoMudou(L::tcOrigem); }));
    connect(ui_->CbVersaoDest, &QComboBox::activated, this, guarded(h, [this] { versaoMudou(L::tcDestino); }));
    // Wires a button's click to its command through the same guard as the lists.
    auto clique = [this, &h](QAbstractButton* botao, auto comando) {
        connect(botao, &QAbstractButton::clicked, this, guarded(h, comando));
    };
    clique(ui_->btnTestar, [this] { btnTestarClick(); });
    clique(ui_->btnTestDest, [this] {
        // A missing SQLite target file may be created first. Declining, or a failed creation,
        // throws CancelamentoSilencioso, so the test or connect after it does not run.
        oferecerCriacaoSQLiteDestino();
        btnTestDestClick();
    });
    clique(ui_->btnConectar, [this] { btnConectarClick(); });
    clique(ui_->btnConectDest, [this] {
        oferecerCriacaoSQLiteDestino();
        btnConectDestClick();
    });
    clique(ui_->btnCarregarConexoesOrg, [this] { btnCarregarConexoesOrgClick(); });
    clique(ui_->btnCarregarConexoesDest, [this] { btnCarregarConexoesDestClick(); });
    clique(ui_->btnSelBase, [this] { escolherArquivoBase(L::tcOrigem, "edtDataBase"); });
    clique(ui_->btnSelBaseDest, [this] { escolherArquivoBase(L::tcDestino, "edtDataBaseDest"); });
    clique(ui_->btnCaminhoSQLiteOrg, [this] { escolherArquivoBase(L::tcOrigem, "edtSQLiteFileOrg"); });
    clique(ui_->btnCaminhoSQLiteDest, [this] { escolherArquivoBase(L::tcDestino, "edtSQLiteFileDest"); });
    clique(ui_->btnSelArqExcel, [this] { escolherArquivoBase(L::tcOrigem, "edtExcelFile"); });
    clique(ui_->btnSelAccess, [this] { escolherArquivoAccess(L::tcOrigem, "edtDataBaseAccess"); });
    clique(ui_->btnSelAccessDest, [this] { escolherArquivoAccess(L::tcDestino, "edtDataBaseAccessDest"); });
    clique(ui_->btnOpenSystemDataBaseOrg, [this] { escolherSystemDatabase(L::tcOrigem, "edtSystemDatabaseAccessOrg"); });
    clique(ui_->btnOpenSystemDataBaseDst, [this] { escolherSystemDatabase(L::tcDestino, "edtSystemDatabaseAccessDst"); });
    clique(ui_->btnDirectoryCSVOrg, [this] { escolherPasta("edtDirectoryCSVOrg"); });
    clique(ui_->btnDirectoryCSVDest, [this] { escolherPasta("edtDirectoryCSVDest"); });
    clique(ui_->btnDirectoryParadoxOrg, [this] { escolherPasta("edtDirectoryParadoxOrg"); });
}

void TfrmFrameDataBaseOrigemDestino::ligarHabilitacoes()
{
    auto caixas = [this](const Credenciais* inicio, const Credenciais* fim) {
        for (const Credenciais* c = inicio; c != fim; ++c) {
            auto* caixa = findChild<QCheckBox*>(QLatin1String(c->caixa));
            auto* usuario = findChild<QWidget*>(QLatin1String(c->usuario));
            auto* senha = findChild<QWidget*>(QLatin1String(c->senha));
            // Each rule runs once at once, so the fields match the box's initial state, and again
            // on every toggle.
            auto regra = [caixa, usuario, senha] {
                usuario->setEnabled(!caixa->isChecked());
                senha->setEnabled(!caixa->isChecked());
            };
            connect(caixa, &QCheckBox::toggled, this, regra);
            regra();
        }
    };
    caixas(std::begin(kCaixasOrigem), std::end(kCaixasOrigem));
    caixas(std::begin(kCaixasDestino), std::end(kCaixasDestino));

    // SQL Server: the target's rule follows both options; the source's only the SQL one.
    auto regraSQLDestino = [this] {
        const bool sql = ui_->SQLAutentic->isChecked();
        ui_->edtSQLServDestUser->setEnabled(sql);
        ui_->edtSQLServDestPass->setEnabled(sql);
    };
    // Both options are connected because clicked fires only on the option clicked. Choosing
    // Windows unchecks SQL without any signal from SQL.
    connect(ui_->SQLAutentic, &QRadioButton::clicked, this, regraSQLDestino);
    connect(ui_->WindowsAutentic, &QRadioButton::clicked, this, regraSQLDestino);
    connect(ui_->SQLAutenticOr, &QRadioButton::clicked, this, [this] {
        const bool sql = ui_->SQLAutenticOr->isChecked();
        ui_->edtSQLServOrtUser->setEnabled(sql);
        ui_->edtSQLServOrPass->setEnabled(sql);
    });

    // Access: the database password and the system database exclude each other.
    struct Access {
        QLineEdit* senhaBase;
        QLineEdit* sistema;
        QLineEdit* usuarioSistema;
        QLineEdit* senhaSistema;
        QToolButton* seletor;
    };
    // Each Access value is copied into its lambdas; the pointers are the frame's own child
    // widgets.
    for (const Access a : {Access{ui_->edtSenhaAccessOrg, ui_->edtSystemDatabaseAccessOrg, ui_->EdiUserAccessSystemOr,
                                  ui_->edtSenhaAccessSystemOr, ui_->btnOpenSystemDataBaseOrg},
                           Access{ui_->edtSenhaAccessDst, ui_->edtSystemDatabaseAccessDst, ui_->EdiUserAccessSystemDest,
                                  ui_->edtSenhaAccessSystemDest, ui_->btnOpenSystemDataBaseDst}}) {
        connect(a.senhaBase, &QLineEdit::textChanged, this, [a] {
            // A non-blank database password disables the system database and its credentials.
            // Clearing the password enables them again.
            const bool semSenha = a.senhaBase->text().trimmed().isEmpty();
            for (QWidget* w : {static_cast<QWidget*>(a.sistema), static_cast<QWidget*>(a.usuarioSistema),
                               static_cast<QWidget*>(a.senhaSistema)})
                w->setEnabled(semSenha);
        });
        connect(a.sistema, &QLineEdit::textChanged, this, [a] {
            // A non-blank system database clears and disables the database password. An empty one
            // also clears the system user and password. A whitespace-only path counts as no system
            // database but is not empty, so it keeps them.
            const bool comSistema = !a.sistema->text().trimmed().isEmpty();
            if (comSistema)
                a.senhaBase->clear();
            a.senhaBase->setEnabled(!comSistema);
            a.usuarioSistema->setEnabled(comSistema);
            a.senhaSistema->setEnabled(comSistema);
            if (a.sistema->text().isEmpty()) {
                a.usuarioSistema->clear();
                a.senhaSistema->clear();
            }
        });
    }
}

void TfrmFrameDataBaseOrigemDestino::tipoMudou(TTypeConnection lado)
{
    const QString tipo = tipoSelecionado(lado);
    QStackedWidget* paineis = origem(lado) ? ui_->pgPaineisOrigem : ui_->pgPaineisDestino;
    // No kind chosen (a project without saved settings): no kind's fields are shown.
    const PainelConexao* painel = PainelDoTipo(lado, tipo);
    // The panel is found by its object name; a kind without a panel shows the side's empty page.
    paineis->setCurrentWidget(painel ? findChild<QWidget*>(QLatin1String(painel->painel))
                                     : (origem(lado) ? ui_->pnSemTipoOrg : ui_->pnSemTipoDest));

    Dialogo& d = dialogo(lado);
    const QString tituloBase = origem(lado) ? QStringLiteral("Selecione a Base de Dados de Origem")
                                            : QStringLiteral("Selecione a Base de Dados de Destino");
    // Filter and title follow the kind while the last file chosen is kept. Kinds not listed leave
    // the dialog state as it was.
    if (IsKind(tipo, DatabaseKind::Firebird))
        d = {qtFileFilter(kFiltroFirebird), tituloBase, d.arquivo};
    else if (IsKind(tipo, DatabaseKind::Interbase))
        d = {qtFileFilter(kFiltroInterbase), tituloBase, d.arquivo};
    else if (IsKind(tipo, DatabaseKind::SQLite))
        d = {qtFileFilter(kFiltroSQLite), tituloBase, d.arquivo};
    else if (IsKind(tipo, DatabaseKind::Excel))
        d = {qtFileFilter(kFiltroXls), kTituloExcel, d.arquivo};
    else if (IsKind(tipo, DatabaseKind::Access))
        d = {qtFileFilter(kFiltroMdb), kTituloAccess, d.arquivo};

    QComboBox* versoes = listaVersoes(lado);
    CarregarVersoesBanco(tipo, versoes);
    // CarregarVersoesBanco fills the list for any kind, but only these kinds show it.
    const bool comVersao = IsKind(tipo, DatabaseKind::SQLServer) || IsKind(tipo, DatabaseKind::Excel)
        || IsKind(tipo, DatabaseKind::Access) || IsKind(tipo, DatabaseKind::MySQL) || IsKind(tipo, DatabaseKind::Paradox);
    versoes->setVisible(comVersao);

    // The ODBC source list is read again on each switch to ODBC, so sources added meanwhile
    // appear.
    if (IsKind(tipo, DatabaseKind::ODBC))
        carregarFontesODBC(origem(lado) ? ui_->cbbFontesDisponiveis : ui_->cbbFontesDisponiveisDest);
}

void TfrmFrameDataBaseOrigemDestino::CarregarVersoesBanco(const QString& tipo, QComboBox* lista)
{
    // Filling the list selects the first version without running the version handler.
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    lista->addItems(VersoesDoTipo(tipo));
    if (lista->count() > 0)
        lista->setCurrentIndex(0);
}

void TfrmFrameDataBaseOrigemDestino::carregarFontesODBC(QComboBox* lista)
{
    lista->clear();
    lista->addItems(GetFontesODBC(odbcUsuario | odbcSistema));
    // No source is preselected after the refill.
    lista->setCurrentIndex(-1);
}

void TfrmFrameDataBaseOrigemDestino::versaoMudou(TTypeConnection lado)
{
    const QString tipo = tipoSelecionado(lado);
    const QString versao = listaVersoes(lado)->currentText();
    Dialogo& d = dialogo(lado);
    if (IsKind(tipo, DatabaseKind::Access)) {
        // ACCDB gets its own filter, enables the database password and hides every system-database
        // widget. Other versions show those widgets again and leave the password's enabling to the
        // Access rules.
        const bool accdb = versao == QLatin1String("ACCDB");
        d.filtro = qtFileFilter(accdb ? kFiltroAccdb : kFiltroMdb);
        d.titulo = kTituloAccess;
        QLineEdit* senhaBase = origem(lado) ? ui_->edtSenhaAccessOrg : ui_->edtSenhaAccessDst;
        if (accdb)
            senhaBase->setEnabled(true);
        const QList<QWidget*> sistema = origem(lado)
            ? QList<QWidget*>{ui_->lblSystemDatabaseAccessOrg, ui_->edtSystemDatabaseAccessOrg,
                              ui_->btnOpenSystemDataBaseOrg, ui_->lblUserAccessSystemOr, ui_->EdiUserAccessSystemOr,
                              ui_->lblSenhaAccessSystemOr, ui_->edtSenhaAccessSystemOr}
            : QList<QWidget*>{ui_->lblSystemDatabaseAccessDst, ui_->edtSystemDatabaseAccessDst,
                              ui_->btnOpenSystemDataBaseDst, ui_->lblUserAccessSystemDest, ui_->EdiUserAccessSystemDest,
                              ui_->lblSenhaAccessSystemDest, ui_->edtSenhaAccessSystemDest};
        for (QWidget* w : sistema)
            w->setVisible(!accdb);
    } else if (IsKind(tipo, DatabaseKind::Excel) && origem(lado)) {
        const bool xlsx = versao == QLatin1String("XLSX");
        d.filtro = qtFileFilter(xlsx ? kFiltroXlsx : kFiltroXls);
        d.titulo = xlsx ? kTituloExcel : QStringLiteral("Selecione o Arquivo Excel - 97 - 2013");
    }
}

void TfrmFrameDataBaseOrigemDestino::escolherArquivoBase(TTypeConnection lado, const char* campo)
{
    Dialogo& d = dialogo(lado);
    auto* edit = findChild<QLineEdit*>(QLatin1String(campo));
    const QString digitado = edit->text().trimmed();
    // A typed path starts the dialog; otherwise the last file chosen does.
    const QString inicio = digitado.isEmpty() ? d.arquivo : digitado;
    // A SQLite target may be a file still to be created: its picker takes a new name.
    const bool novo = edit == ui_->edtSQLiteFileDest;
    const QString escolhido = novo ? dm().ui().escolherArquivoNovoOuExistente(d.titulo, d.filtro, inicio)
                                   : dm().ui().escolherArquivoAbrir(d.titulo, d.filtro, inicio);
    // A cancelled dialog keeps the path that was typed.
    if (escolhido.isEmpty())
        return;
    d.arquivo = escolhido;
    edit->setText(escolhido);
}

void TfrmFrameDataBaseOrigemDestino::oferecerCriacaoSQLiteDestino()
{
    // There is nothing to offer when the target is already connected or is not SQLite.
    if (conectado(TTypeConnection::tcDestino) || !IsKind(tipoSelecionado(TTypeConnection::tcDestino), DatabaseKind::SQLite))
        return;
    const QString arquivo = ui_->edtSQLiteFileDest->text().trimmed();
    // A file that is there, or one that cannot be made here: the connection says what is wrong.
    if (!PodeCriarArquivoSQLite(arquivo))
        return;
    UiHooks& h = dm().ui();
    if (!h.perguntar(QStringLiteral("O arquivo SQLite \"%1\" não existe.\r\nDeseja criar uma nova base de dados SQLite "
                                    "vazia neste caminho?")
                         .arg(arquivo)))
        throw CancelamentoSilencioso();
    const QString erro = CriarArquivoSQLite(arquivo);
    if (!erro.isEmpty()) {
        h.mostrarErro(QStringLiteral("Não foi possível criar o arquivo SQLite \"%1\": %2").arg(arquivo, erro));
        throw CancelamentoSilencioso();
    }
}

void TfrmFrameDataBaseOrigemDestino::escolherArquivoAccess(TTypeConnection lado, const char* campo)
{
    // The version is applied first, so the filter matches the selected Access version. The dialog
    // starts with no file.
    versaoMudou(lado);
    Dialogo& d = dialogo(lado);
    const QString escolhido = dm().ui().escolherArquivoAbrir(d.titulo, d.filtro, QString());
    if (escolhido.isEmpty())
        return;
    d.arquivo = escolhido;
    findChild<QLineEdit*>(QLatin1String(campo))->setText(escolhido);
}

void TfrmFrameDataBaseOrigemDestino::escolherSystemDatabase(TTypeConnection lado, const char* campo)
{
    Dialogo& d = dialogo(lado);
    // This overwrites the side's filter, title and last file; the next kind or version change sets
    // the filter and title again.
    d.filtro = qtFileFilter(kFiltroSystemDatabase);
    d.titulo = QStringLiteral("Selecione o System Database Access");
    const QString escolhido = dm().ui().escolherArquivoAbrir(d.titulo, d.filtro, QString());
    if (escolhido.isEmpty())
        return;
    d.arquivo = escolhido;
    findChild<QLineEdit*>(QLatin1String(campo))->setText(escolhido);
}

void TfrmFrameDataBaseOrigemDestino::escolherPasta(const char* campo)
{
    auto* edit = findChild<QLineEdit*>(QLatin1String(campo));
    const QString pasta = dm().ui().escolherPasta(QStringLiteral("Selecione o Diretório"), edit->text().trimmed());
    if (!pasta.isEmpty())
        edit->setText(pasta);
}

bool TfrmFrameDataBaseOrigemDestino::conectarBase(TTypeConnection lado, const ArgumentosConexao& a, bool testar)
{
    // The kind text picks both the connection object and its layer. ConectarBase receives the
    // connection only in that layer's slot and null in the other two.
    DbConnection* conexao = conexaoDoTipo(lado, a._ATipoConexao.trimmed());
    const std::optional<Layer> layer = GetClasseConexao(a._ATipoConexao.trimmed());
    ArgumentosConexao argumentos = a;
    argumentos._ATestar = testar;
    return ConectarBase({dm().ui(), dm().contexto(), dm().programa()}, argumentos,
                        layer == Layer::DbExpress ? conexao : nullptr, layer == Layer::Zeos ? conexao : nullptr,
                        layer == Layer::Ado ? conexao : nullptr);
}

void TfrmFrameDataBaseOrigemDestino::gravarSecao(TTypeConnection lado, const ArgumentosConexao& a)
{
    // The section is the current project's section for that side.
    GravarSecaoConexao(dm().config(), SecaoDoLado(lado, dm().contexto().snapshot().ConversaoAtualId), a);
}

void TfrmFrameDataBaseOrigemDestino::testar(TTypeConnection lado)
{
    const ArgumentosConexao a = parametros(lado);
    // A failed test saves nothing; a passing test saves the settings at once.
    if (!conectarBase(lado, a, true))
        return;
    dm().ui().mostrarInformacao(QStringLiteral("Teste Realizado Com Sucesso."));
    gravarSecao(lado, a);
}

void TfrmFrameDataBaseOrigemDestino::conectarOuDesconectar(TTypeConnection lado)
{
    const QString tipo = tipoSelecionado(lado);
    const ArgumentosConexao a = parametros(lado);
    // The kind goes into the run context before connecting, whatever the outcome. For the target,
    // the CSV folder and delimiter are reset first so that a non-CSV target carries none. A CSV
    // target takes its folder from _ACaminhoNomeBase, its delimiter from _ADialeto and its export
    // flag from _AWinAutentic.
    dm().contexto().alterar([&](ContextoExecucao& c) {
        if (origem(lado)) {
            c.TipoBaseOrigem = tipo;
            c.DriverVersaoOrigem = a._ADriverVersao;
            // The staged folder kinds read their files from here.
            const bool pasta = IsKind(tipo, DatabaseKind::CSV) || IsKind(tipo, DatabaseKind::Paradox);
            c.DiretorioCSVOrigem = pasta ? a._ACaminhoNomeBase : QString();
        } else {
            c.TipoBaseDestino = tipo;
            c.DiretorioCSVDestino.clear();
            c.DelimitadorCSVDestino.clear();
            if (IsKind(tipo, DatabaseKind::CSV)) {
                c.ExportarCamposSQLArquivo = a._AWinAutentic;
                c.DiretorioCSVDestino = a._ACaminhoNomeBase;
                c.DelimitadorCSVDestino = a._ADialeto;
            }
        }
    });

    // While connected, the command disconnects: it closes the connection and clears the side's
    // kind in the context.
    if (conectado(lado)) {
        conexaoDoTipo(lado, tipo)->close();
        dm().contexto().alterar([&](ContextoExecucao& c) {
            (origem(lado) ? c.TipoBaseOrigem : c.TipoBaseDestino).clear();
        });
    } else if (conectarBase(lado, a, false)) {
        // The alert's own markup (bold, navy), as every alert of the program writes it.
        MostrarAlerta(dm().ui(),
                      QStringLiteral("<B><FONT color := \"#000080\">%1</FONT></B")
                          .arg(origem(lado) ? QStringLiteral("Base de Origem Conectada com Sucesso")
                                            : QStringLiteral("Base de Destino Conectada com Sucesso")),
                      origem(lado) ? 1 : 2);
        // Settings are saved and ladoConectado is emitted only after a successful connect.
        gravarSecao(lado, a);
        emit ladoConectado(lado);
    }
    // This runs after every branch, so the controls show the outcome either way.
    aplicarEstadoConexao(lado);
}

void TfrmFrameDataBaseOrigemDestino::aplicarEstadoConexao(TTypeConnection lado)
{
    const bool ligado = conectado(lado);
    listaTipos(lado)->setEnabled(!ligado);
    listaVersoes(lado)->setEnabled(!ligado);
    (origem(lado) ? ui_->btnTestar : ui_->btnTestDest)->setEnabled(!ligado);
    (origem(lado) ? ui_->btnCarregarConexoesOrg : ui_->btnCarregarConexoesDest)->setEnabled(!ligado);
    (origem(lado) ? ui_->btnConectar : ui_->btnConectDest)
        ->setText(ligado ? QStringLiteral("&Desconectar") : QStringLiteral("&Conectar"));

    QStackedWidget* paineis = origem(lado) ? ui_->pgPaineisOrigem : ui_->pgPaineisDestino;
    QWidget* painel = paineis->currentWidget();
    if (!painel)
        return;
    // Values stay readable while connected: most fields only become read-only, and just the named
    // server fields are disabled.
    for (QLineEdit* e : painel->findChildren<QLineEdit*>()) {
        if (servidorDesabilitado(e->objectName()))
            e->setEnabled(!ligado);
        else
            e->setReadOnly(ligado);
    }
    for (QWidget* w : painel->findChildren<QComboBox*>())
        w->setEnabled(!ligado);
    for (QWidget* w : painel->findChildren<QSpinBox*>())
        w->setEnabled(!ligado);
    // Check boxes, options and picker buttons are included, so no file can be picked while
    // connected.
    for (QAbstractButton* b : painel->findChildren<QAbstractButton*>())
        b->setEnabled(!ligado);
    if (ligado)
        return;
    // Back to editable: the boxes and options decide again which credentials are typed.
    for (QCheckBox* caixa : painel->findChildren<QCheckBox*>())
        emit caixa->toggled(caixa->isChecked());
    for (QRadioButton* opcao : painel->findChildren<QRadioButton*>())
        if (opcao->isChecked())
            emit opcao->clicked(true);
}

void TfrmFrameDataBaseOrigemDestino::limparCampos(TTypeConnection lado)
{
    // Every panel of the side is cleared, not only the one shown.
    for (const PainelConexao& painel : PaineisDoLado(lado)) {
        QWidget* raiz = findChild<QWidget*>(QLatin1String(painel.painel));
        for (QLineEdit* e : raiz->findChildren<QLineEdit*>()) {
            // The target's CSV delimiter keeps its value.
            if (e == ui_->edtDeliminatadorDest)
                continue;
            e->clear();
        }
    }
    if (origem(lado)) {
        ui_->cbbFontesDisponiveis->setCurrentIndex(-1);
        // Ticking these boxes disables their user and password through the rules wired in
        // ligarHabilitacoes.
        ui_->chkSenhaBrancSyBase9Or->setChecked(true);
        ui_->chkParadoxSenhaBranco->setChecked(true);
        ui_->rxPortMySQLOr->setValue(3306);
        ui_->rxPortOraOrg->setValue(1521);
    } else {
        ui_->rxPortMySQLDs->setValue(3306);
        ui_->rxPortOraDest->setValue(1521);
    }
}

void TfrmFrameDataBaseOrigemDestino::carregarLado(int conversaoId, TTypeConnection lado)
{
    const ArgumentosConexao salvo = LerSecaoConexao(dm().config(), SecaoDoLado(lado, conversaoId));
    const QString driver = salvo._ATipoConexao.trimmed();
    QComboBox* tipos = listaTipos(lado);
    // The source is cleared and its context kind set before its kind is chosen; the target's are
    // handled after tipoMudou.
    if (origem(lado)) {
        limparCampos(lado);
        dm().contexto().alterar([&](ContextoExecucao& c) { c.TipoBaseOrigem = driver; });
    }
    // A missing section or a kind this side does not offer: nothing is chosen, and what the
    // side showed for the last project goes with it.
    tipos->setCurrentIndex(tipos->findText(driver, Qt::MatchExactly));
    tipoMudou(lado);
    if (!origem(lado)) {
        limparCampos(lado);
        dm().contexto().alterar([&](ContextoExecucao& c) { c.TipoBaseDestino = salvo._ATipoConexao; });
    }
    // Saved values are written into the panel only when PainelParaCarregar finds one for the saved
    // kind.
    if (const PainelConexao* painel = PainelParaCarregar(lado, driver)) {
        PreencherPainelConexao(*this, *painel, salvo);
        // The kinds whose version changes the picker and the fields shown.
        if (IsKind(driver, DatabaseKind::Excel) || IsKind(driver, DatabaseKind::Access)
            || IsKind(driver, DatabaseKind::Paradox))
            versaoMudou(lado);
    }
}

void TfrmFrameDataBaseOrigemDestino::CarregaValoresOrigDestDataBase(int conversaoId, TTypeConnection lado)
{
    // With tcAll, both sides load, the source first.
    if (lado == TTypeConnection::tcOrigem || lado == TTypeConnection::tcAll)
        carregarLado(conversaoId, TTypeConnection::tcOrigem);
    if (lado == TTypeConnection::tcDestino || lado == TTypeConnection::tcAll)
        carregarLado(conversaoId, TTypeConnection::tcDestino);
}

void TfrmFrameDataBaseOrigemDestino::carregarConexoesSalvas(TTypeConnection lado)
{
    // The dialog opens without blocking and deletes itself on close. It is still alive while
    // finished is handled, so its result can be read there.
    auto* dialogo = new TfrmAuxGetIniSettingScTg(dm(), origem(lado) ? QStringLiteral("Org") : QStringLiteral("Dest"), this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogo, &QDialog::finished, this, [this, dialogo, lado] {
        runGuarded(dm().ui(), [&] {
            if (dialogo->selecionado())
                CarregaValoresOrigDestDataBase(dialogo->conversaoId(), lado);
        });
        // Focus returns to the kind list whether or not an entry was loaded.
        listaTipos(lado)->setFocus();
    });
    dialogo->open();
}

void TfrmFrameDataBaseOrigemDestino::resizeEvent(QResizeEvent* event)
{
    TfrmFramePrincipal::resizeEvent(event);
    // Side by side when there is room for both groups, one above the other otherwise.
    const bool largo = event->size().width() >= 2 * ui_->grpSource->minimumSizeHint().width() + 24;
    ui_->layoutLados->setDirection(largo ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
