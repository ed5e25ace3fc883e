/*
 * Shows a fixed HTML text of the minimum system requirements in a rich-text box, without modality
 * and without the title-bar help button. texto returns that same content with the markup stripped.
 */
#include "desktop/app/tfrm_requisitos.h"

#include "ui_tfrm_requisitos.h"

namespace {
// What the program needs here: the figures were measured on the platform it is built for.
const char* const kRequisitos = R"(
<h2>Requisitos Mínimos de Sistema</h2>
<h3>Sistema Operacional</h3>
<ul>
<li>Linux de 64 bits (x86-64) com Qt 6.4 ou mais recente; homologado no Debian 12.</li>
<li>Ambiente gráfico (X11 ou Wayland) para o Ostravelt; o serviço OstraveltService roda sem ambiente gráfico, sob o systemd.</li>
<li>Firebird 3.0 para a base de conhecimento: o motor embarcado, instalado com o programa, ou um servidor Firebird na rede.</li>
<li>Clientes dos bancos usados como origem ou destino: PostgreSQL (libpq), MySQL/MariaDB, SQLite e unixODBC com os drivers ODBC desejados.</li>
</ul>
<h3>Processador</h3>
<ul>
<li>x86-64 com 2 núcleos.</li>
<li>Cada conversão roda em uma thread própria: mais núcleos permitem mais conversões ao mesmo tempo.</li>
</ul>
<h3>Memória</h3>
<ul>
<li>2 GB de RAM.</li>
<li>4 GB recomendados para várias conversões simultâneas; cada conversão usa cerca de 60 MB, qualquer que seja o número de registros.</li>
</ul>
<h3>Disco</h3>
<ul>
<li>300 MB para o programa, suas bibliotecas e a base de conhecimento inicial.</li>
<li>Espaço livre para as origens em arquivo (CSV, Excel, Paradox, Access), que são carregadas em um banco temporário do tamanho aproximado dos próprios arquivos.</li>
</ul>
)";
}  // namespace

TfrmRequisitos::TfrmRequisitos(TDMOstravelt& dm, QWidget* parent)
    : TfrmComum(dm, parent), ui_(std::make_unique<Ui::TfrmRequisitos>())
{
    ui_->setupUi(this);
    setModal(false);
    // Clears only the context-help hint and keeps the other flags the dialog already has.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui_->RichEdit1->document()->setDocumentMargin(14);
    ui_->RichEdit1->setHtml(QString::fromUtf8(kRequisitos));
}

TfrmRequisitos::~TfrmRequisitos() = default;

// The document as plain text: headings and list items without their tags, so the content can be
// checked without parsing HTML.
QString TfrmRequisitos::texto() const { return ui_->RichEdit1->toPlainText(); }
