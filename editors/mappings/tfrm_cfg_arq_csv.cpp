/*
 * Reads and writes one file's section of the Schema.ini in a CSV source folder.
 * `CarregarSchemaIni` runs during construction, and it first writes the initial values when the
 * folder has no Schema.ini. "Ok" writes the five widget values through `GravarSchemaIni` and
 * closes. "Resetar" writes the initial values and loads them back into the widgets.
 */
#include "editors/mappings/tfrm_cfg_arq_csv.h"

#include "common/config/ini_file.h"
#include "common/ui/uihooks.h"
#include "dbaccess/staged/schema_ini_section.h"
#include "dbaccess/staged/staged_csv_schema.h"
#include "desktop/base/guarded_slot.h"
#include "ui_tfrm_cfg_arq_csv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpressionValidator>
#include <QUrl>

namespace {
// The page the help button opens in the external browser.
const QString kPaginaSchemaIni =
    QStringLiteral("https://learn.microsoft.com/sql/odbc/microsoft/schema-ini-file-text-file-driver");

void gravarIniciais(const QString& arquivo, const QString& pasta)
{
    // Initial values: no header line, comma delimiter, "." as decimal symbol, MaxScanRows "0" and
    // the ANSI character set.
    GravarSchemaIni(arquivo, pasta, QStringLiteral("False"), QStringLiteral(","), QStringLiteral("."),
                    QStringLiteral("0"), QStringLiteral("ANSI"));
}
}  // namespace

TfrmCfgArqCSV::TfrmCfgArqCSV(TDMOstravelt& dm, const QString& ACaminhoArqCSV, const QString& AArqCSV, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmCfgArqCSV>()), FArqCSV_(AArqCSV), FCaminhoArq_(ACaminhoArqCSV)
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Accepts only digits, and an empty text too.
    ui_->edtMaxScanRows->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    connect(ui_->btnOk, &QPushButton::clicked, this, guarded(ui(), [this] { btnOkClick(); }));
    connect(ui_->btnResetar, &QPushButton::clicked, this, guarded(ui(), [this] { btnResetarClick(); }));
    connect(ui_->btnFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(ui_->btnHelp, &QPushButton::clicked, this, guarded(ui(), [this] { ui().abrirExterno(QUrl(kPaginaSchemaIni)); }));
    // Runs guarded, so a load error is reported by the hooks instead of escaping the constructor.
    runGuarded(ui(), [this] { CarregarSchemaIni(); });
}

TfrmCfgArqCSV::~TfrmCfgArqCSV() = default;

void TfrmCfgArqCSV::CarregarSchemaIni()
{
    const QString pasta = FCaminhoArq_.trimmed();
    const QString caminho = ArquivoSchemaIni(pasta);
    // Only the file's existence is checked. If Schema.ini exists without this section, nothing is
    // written, the keys read empty and the fallbacks below apply.
    if (!QFileInfo::exists(caminho))
        gravarIniciais(FArqCSV_, pasta);
    const IniFile ini = IniFile::load(ArquivoSchemaIni(pasta));
    const QString secao = FArqCSV_;
    ui_->chkColNameHeader->setChecked(ini.value(secao, QStringLiteral("ColNameHeader")) == QLatin1String("True"));
    const QString formato = ini.value(secao, QStringLiteral("Format")).trimmed();
    const qsizetype abre = formato.indexOf(QLatin1Char('('));
    // For example, "Delimited(;)" gives ";". "Delimited()" gives ")", and an empty Format gives an
    // empty text; both fall back to ",".
    QString delimitador = abre >= 0 ? formato.mid(abre + 1, 1) : formato.left(1);
    if (delimitador.isEmpty() || delimitador == QLatin1String(")"))
        delimitador = QStringLiteral(",");
    ui_->edtDelimitador->setText(delimitador);
    const QString decimal = ini.value(secao, QStringLiteral("DecimalSymbol")).trimmed();
    ui_->edtSimboloDecimal->setText(decimal.isEmpty() ? QStringLiteral(".") : decimal);
    QString conjunto = ini.value(secao, QStringLiteral("CharacterSet")).trimmed();
    if (conjunto.isEmpty())
        conjunto = QStringLiteral("ANSI");
    // Matching ignores case. If no item matches, the box keeps its current item.
    for (int i = 0; i < ui_->cbCharacterSet->count(); ++i)
        if (ui_->cbCharacterSet->itemText(i).compare(conjunto, Qt::CaseInsensitive) == 0)
            ui_->cbCharacterSet->setCurrentIndex(i);
    // A missing key shows "1", while a reset writes "0".
    const QString linhas = ini.value(secao, QStringLiteral("MaxScanRows"), QStringLiteral("1")).trimmed();
    ui_->edtMaxScanRows->setText(linhas);
}

void TfrmCfgArqCSV::btnOkClick()
{
    // Values are trimmed but otherwise written as typed; the delimiter's length is not checked
    // here.
    GravarSchemaIni(FArqCSV_, FCaminhoArq_.trimmed(),
                    ui_->chkColNameHeader->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                    ui_->edtDelimitador->text().trimmed(), ui_->edtSimboloDecimal->text().trimmed(),
                    ui_->edtMaxScanRows->text().trimmed(), ui_->cbCharacterSet->currentText().trimmed());
    ui().mostrarInformacao(QStringLiteral("Configurações Salvas Com Sucesso."));
    close();
}

void TfrmCfgArqCSV::btnResetarClick()
{
    // Overwrites this section even when it exists, then shows the written values.
    gravarIniciais(FArqCSV_, FCaminhoArq_.trimmed());
    CarregarSchemaIni();
    ui().mostrarInformacao(QStringLiteral("Configurações do Arquivo resetadas com Sucesso."));
}
