/*
 * Lists the projects that have saved connection settings for one side and shows the saved values
 * of the entry the user clicks. ListarConexoesSalvas scans the configuration file's sections for
 * the side's prefix. The dialog refills its list from that scan whenever Qt itself shows it. A row
 * change reads that project's section into the value fields. Each closing button records itself in
 * tag_ before closing, and FConversaoId keeps the last row read; the caller queries both
 * afterwards.
 */
#include "desktop/wizard/tfrm_aux_get_ini_setting_sc_tg.h"

#include "common/config/config_file.h"
#include "common/config/ini_file.h"
#include "common/repository/project_repository_project.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "dbaccess/connection/saved_connection.h"
#include "desktop/base/guarded_slot.h"
#include "ui_tfrm_aux_get_ini_setting_sc_tg.h"

#include <QShowEvent>
#include <algorithm>

QStringList ListarConexoesSalvas(const ConfigFile& config, const QString& orgDest,
                                 const std::function<QString(int)>& nomeDoProjeto)
{
    const QString prefixo = secoes_cfg::kBaseOstravelt + orgDest;
    QStringList entradas;
    for (const QString& secao : IniFile::load(config.path()).sections()) {
        if (!secao.startsWith(prefixo, Qt::CaseInsensitive))
            continue;
        // The id is the section name after the prefix, so a section ending in the prefix then "12"
        // gives 12. A non-numeric tail gives 0.
        const int id = secao.mid(prefixo.size()).toInt();
        const QString nome = nomeDoProjeto(id);
        if (nome.isEmpty())
            continue;
        // The id is padded to three places so that the text sort below orders by id, putting "007
        // - ..." before "012 - ...".
        entradas << RepetirCaractere(QString::number(id), 3) + QStringLiteral(" - ") + nome;
    }
    std::sort(entradas.begin(), entradas.end());
    return entradas;
}

TfrmAuxGetIniSettingScTg::TfrmAuxGetIniSettingScTg(TDMOstravelt& dm, const QString& orgDest, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmAuxGetIniSettingScTg>()), FOrgDest(orgDest)
{
    ui_->setupUi(this);
    // Any other orgDest keeps the title set in the design.
    if (orgDest == QLatin1String("Org"))
        setWindowTitle(QStringLiteral("Carregar Configurações Conexão [Origem]"));
    else if (orgDest == QLatin1String("Dest"))
        setWindowTitle(QStringLiteral("Carregar Configurações Conexão [Destino]"));
    connect(ui_->lstConexoes, &QListWidget::currentRowChanged, this,
            [this](int linha) { runGuarded(ui(), [&] { lstConexoesClick(linha); }); });
    connect(ui_->buttonSelecionar, &QPushButton::clicked, this, [this] {
        tag_ = 1;
        accept();
    });
    connect(ui_->SpeedButton1, &QPushButton::clicked, this, [this] {
        tag_ = 0;
        reject();
    });
}

TfrmAuxGetIniSettingScTg::~TfrmAuxGetIniSettingScTg() = default;

void TfrmAuxGetIniSettingScTg::showEvent(QShowEvent* event)
{
    TfrmComum::showEvent(event);
    // Only shows that Qt sends itself, when the dialog is opened, refill the list; window-system
    // shows such as a restore do not.
    if (!event->spontaneous())
        runGuarded(ui(), [this] { FormShow(); });
}

void TfrmAuxGetIniSettingScTg::FormShow()
{
    DbConnection& base = dm().SQLConectionBaseOstravelt();
    // Blocking the list's signals keeps clear and addItems from firing a row change, which would
    // read a section while the list is being rebuilt.
    const QSignalBlocker bloqueio(ui_->lstConexoes);
    ui_->lstConexoes->clear();
    ui_->lstConexoes->addItems(
        ListarConexoesSalvas(dm().config(), FOrgDest, [&base](int id) { return GetDadosConversao(id, 1, base); }));
}

void TfrmAuxGetIniSettingScTg::lstConexoesClick(int linha)
{
    const QListWidgetItem* item = ui_->lstConexoes->item(linha);
    if (!item)
        return;
    // The id is the text before the first '-', so "007 - Vendas" gives 7.
    const int id = item->text().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    const TTypeConnection lado = FOrgDest == QLatin1String("Org") ? TTypeConnection::tcOrigem : TTypeConnection::tcDestino;
    for (QLineEdit* e : {ui_->edtDriver, ui_->edtHost, ui_->edtBanco, ui_->edtUser, ui_->edtPassword, ui_->edtCharSet,
                         ui_->edtDialeto, ui_->edtDriverVersao, ui_->edtPorta})
        e->clear();
    // Read against a scratch run context: looking at an entry (and then cancelling) must
    // not change the kind the wizard holds for that side.
    RunContext rascunho;
    ConfigConexaoIni s;
    GetConfigConexaoIni(dm().config(), rascunho, dm().programa(), id, s, lado);
    ui_->edtDriver->setText(s.ADriver.trimmed());
    ui_->edtHost->setText(s.AHost.trimmed());
    ui_->edtBanco->setText(s.ADataBase.trimmed());
    ui_->edtUser->setText(s.AUser.trimmed());
    ui_->edtPassword->setText(s.ASenha.trimmed());
    ui_->edtCharSet->setText(s.ACharSet.trimmed());
    ui_->edtDialeto->setText(s.ADialeto.trimmed());
    ui_->edtDriverVersao->setText(s.ADriverVersao.trimmed());
    ui_->edtPorta->setText(s.APort.trimmed());
    ui_->chkAutenticate->setChecked(s.AWinAutentic);
    // Set only after the row's values are read, so it stays 0 until a row is picked.
    FConversaoId = id;
}
