/*
 * Carries out UiHooks requests on the GUI thread. Questions and file choices go through
 * noGuiAguardando, which calls directly on the GUI thread and otherwise blocks the worker on a
 * queued call; wait and alert requests go through noGuiSemAguardar and never block. Each dialog
 * runs inside a DialogScope built from the wait window, when one exists, and the parent window.
 * The DesktopWindows and the AguardeEAlertasDesktop rules over them are created together on first
 * need by janelas().
 */
#include "desktop/base/desktop_ui_hooks.h"

#include "desktop/base/dialog_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <QTranslator>

namespace {
bool naThreadDaJanela() { return QThread::currentThread() == qApp->thread(); }

// Runs f on the GUI thread and waits for its answer.
template <typename F>
auto noGuiAguardando(F f)
{
    if (naThreadDaJanela())
        return f();
    // resultado is default-constructed and then overwritten, so f must return a value; this is why
    // the message-box lambdas below return the button even where the caller drops it. Capturing by
    // reference holds because the worker stays blocked until the call is done.
    decltype(f()) resultado{};
    QMetaObject::invokeMethod(qApp, [&] { resultado = f(); }, Qt::BlockingQueuedConnection);
    return resultado;
}

// Runs f on the GUI thread; a worker does not wait for it.
template <typename F>
void noGuiSemAguardar(F f)
{
    // On a worker f is moved into the queued call and runs later, so all it uses must be captured
    // by value; the callers below copy their texts.
    if (naThreadDaJanela())
        f();
    else
        QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
}
}  // namespace

DesktopUiHooks::DesktopUiHooks(QWidget* janelaPai) : pai_(janelaPai) {}

DesktopUiHooks::~DesktopUiHooks() = default;

void DesktopUiHooks::setJanelaPai(QWidget* pai)
{
    pai_ = pai;
    // Calling janelas() here also creates the windows and the rules if they did not exist yet.
    janelas().setAnchor(pai);
}

DesktopWindows& DesktopUiHooks::janelas()
{
    // Windows and rules are made together, so regras_ is set whenever janelas_ is.
    if (!janelas_) {
        janelas_ = std::make_unique<DesktopWindows>();
        janelas_->setAnchor(pai_);
        regras_ = std::make_unique<AguardeEAlertasDesktop>(*janelas_);
    }
    return *janelas_;
}

bool DesktopUiHooks::respondeNestaThread() const
{
    // False with no application object and on any thread other than the application's.
    return qApp && naThreadDaJanela();
}

QString DesktopUiHooks::textoParaJanela(const QString& texto)
{
    QString t = texto;
    // Pairs go first; replacing lone carriage returns first would turn each pair into two line
    // breaks. Example: "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

namespace {
// Message texts are shown as written: a "<" in a database's message is no markup.
QMessageBox::StandardButton caixa(const DialogScope& escopo, QMessageBox::Icon icone, const QString& titulo,
                                  const QString& texto, QMessageBox::StandardButtons botoes)
{
    QMessageBox dialogo(icone, titulo, DesktopUiHooks::textoParaJanela(texto), botoes, escopo.parent());
    escopo.apply(dialogo);
    dialogo.setTextFormat(Qt::PlainText);
    // Only the buttons present in the box are relabelled; exec returns the standard button
    // clicked, which is cast back below.
    const std::pair<QMessageBox::StandardButton, const char*> textos[] = {
        {QMessageBox::Yes, "&Sim"}, {QMessageBox::No, "&Não"}, {QMessageBox::Ok, "OK"}};
    for (const auto& [botao, rotulo] : textos)
        if (QAbstractButton* b = dialogo.button(botao))
            b->setText(QString::fromUtf8(rotulo));
    return static_cast<QMessageBox::StandardButton>(dialogo.exec());
}

// A file dialog starts at a folder, or at a file (selected) in its folder.
void comecarEm(QFileDialog& dialogo, const QString& caminho)
{
    if (caminho.isEmpty())
        return;
    // isDir is false for a path that does not exist, so such a path is proposed as a file name.
    if (QFileInfo(caminho).isDir())
        dialogo.setDirectory(caminho);
    else
        dialogo.selectFile(caminho);
}

// A file dialog's choice; empty when cancelled.
QString escolhaArquivo(QFileDialog& dialogo)
{
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    // Only the first chosen path is returned.
    return dialogo.selectedFiles().constFirst();
}
}  // namespace

template <typename F>
auto DesktopUiHooks::emDialogo(F f)
{
    return noGuiAguardando([&] {
        // janelas_ is read without being created, so a question never builds the wait window and
        // pop-ups; pai() is null once the parent window has been destroyed.
        const DialogScope escopo(janelas_ ? janelas_->waitWindow() : nullptr, pai());
        return f(escopo);
    });
}

void DesktopUiHooks::mostrarErro(const QString& texto)
{
    emDialogo([&](const DialogScope& e) { return caixa(e, QMessageBox::Critical, QStringLiteral("Erro"), texto, QMessageBox::Ok); });
}

void DesktopUiHooks::mostrarAviso(const QString& texto)
{
    emDialogo([&](const DialogScope& e) { return caixa(e, QMessageBox::Warning, QStringLiteral("Atenção"), texto, QMessageBox::Ok); });
}

void DesktopUiHooks::mostrarInformacao(const QString& texto)
{
    emDialogo([&](const DialogScope& e) {
        return caixa(e, QMessageBox::Information, QStringLiteral("Informação"), texto, QMessageBox::Ok);
    });
}

bool DesktopUiHooks::perguntar(const QString& texto)
{
    return emDialogo([&](const DialogScope& e) {
        return caixa(e, QMessageBox::Question, QStringLiteral("Confirmação"), texto, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    });
}

void DesktopUiHooks::mensagemAguarde(const QString& texto, bool mostrar)
{
    noGuiSemAguardar([this, texto, mostrar] {
        // Called for its side effect: the first request creates regras_.
        janelas();
        regras_->mensagemAguarde(texto, mostrar);
    });
}

void DesktopUiHooks::mostrarAlerta(AlertaJanela janela, const QString& texto)
{
    noGuiSemAguardar([this, janela, texto] {
        janelas();
        regras_->mostrarAlerta(janela, texto);
    });
}

std::optional<QString> DesktopUiHooks::perguntarTexto(const QString& titulo, const QString& rotulo,
                                                      const QString& valorInicial)
{
    return emDialogo([&](const DialogScope& e) -> std::optional<QString> {
        QInputDialog dialogo(e.parent());
        e.apply(dialogo);
        dialogo.setWindowTitle(titulo);
        dialogo.setLabelText(textoParaJanela(rotulo));
        dialogo.setTextValue(valorInicial);
        // Wide enough for its own title and for a name of some length.
        const int larguraTitulo = dialogo.fontMetrics().horizontalAdvance(titulo) + 120;
        // Example: a title 250 px wide gives 370, so the dialog is 420 px wide unless its size
        // hint is wider.
        dialogo.resize(qMax(dialogo.sizeHint().width(), qMax(larguraTitulo, 420)), dialogo.sizeHint().height());
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialogo.textValue();
    });
}

QString DesktopUiHooks::escolherArquivoAbrir(const QString& titulo, const QString& filtro,
                                             const QString& pastaInicial)
{
    return emDialogo([&](const DialogScope& e) {
        QFileDialog dialogo(e.parent(), titulo, QString(), filtro);
        e.apply(dialogo);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        comecarEm(dialogo, pastaInicial);
        return escolhaArquivo(dialogo);
    });
}

QString DesktopUiHooks::escolherArquivoSalvar(const QString& titulo, const QString& filtro,
                                              const QString& extensaoPadrao, const QString& nomeProposto)
{
    return emDialogo([&](const DialogScope& e) {
        QFileDialog dialogo(e.parent(), titulo, QString(), filtro);
        e.apply(dialogo);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        // The suffix is given without its dot: ".xlsx" becomes "xlsx", which the dialog appends to
        // a typed name that has no suffix.
        dialogo.setDefaultSuffix(extensaoPadrao.startsWith(QLatin1Char('.')) ? extensaoPadrao.mid(1)
                                                                              : extensaoPadrao);
        if (!nomeProposto.isEmpty())
            dialogo.selectFile(nomeProposto);
        return escolhaArquivo(dialogo);
    });
}

QString DesktopUiHooks::escolherPasta(const QString& titulo, const QString& pastaInicial)
{
    return emDialogo([&](const DialogScope& e) {
        QFileDialog dialogo(e.parent(), titulo, pastaInicial);
        e.apply(dialogo);
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        return escolhaArquivo(dialogo);
    });
}

QString DesktopUiHooks::escolherArquivoNovoOuExistente(const QString& titulo, const QString& filtro,
                                                      const QString& caminhoInicial)
{
    return emDialogo([&](const DialogScope& e) {
        QFileDialog dialogo(e.parent(), titulo, QString(), filtro);
        e.apply(dialogo);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        // Save mode without the overwrite question lets the user type a new name or pick an
        // existing file with no confirmation.
        dialogo.setOption(QFileDialog::DontConfirmOverwrite);
        comecarEm(dialogo, caminhoInicial);
        return escolhaArquivo(dialogo);
    });
}

bool DesktopUiHooks::configurarImpressora(QPrinter& impressora)
{
    return emDialogo([&](const DialogScope& e) {
        QPrintDialog dialogo(&impressora, e.parent());
        e.apply(dialogo);
        // The dialog edits the given printer's settings; true only when the user accepts them.
        return dialogo.exec() == QDialog::Accepted;
    });
}

void DesktopUiHooks::abrirExterno(const QUrl& endereco)
{
    // The address is copied into the call; the caller never learns whether opening worked.
    noGuiSemAguardar([endereco] { QDesktopServices::openUrl(endereco); });
}

void instalarTraducaoQt(QApplication& app)
{
    // Qt's own texts (file dialogs, context menus of text fields) in Portuguese when the
    // translations are installed; the program's own texts are Portuguese anyway.
    auto* tradutor = new QTranslator(&app);
    // The translator belongs to the application; when loading fails it is deleted instead of
    // installed.
    if (tradutor->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(tradutor);
    else
        delete tradutor;
}
