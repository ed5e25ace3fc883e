/*
 * Extends QsciScintilla into a code editor with find and replace, case conversion of the
 * selection, a completion list filtered by the word before the caret, call tips after '(' and
 * Ctrl+click on names. The constructor sets up the editor and a context menu whose keys are bound
 * to the widget and removed from Scintilla's key map. It also connects Scintilla's character-added
 * and user-list signals. Completion entries and tips come from entradasCompletar, dicaDe and
 * antesDeCompletar. setModulo supplies the UI hooks; until it is called, handlers run unguarded
 * and "not found" messages are skipped.
 */
#include "editors/code/code_editor.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/text/general_routines.h"
#include "desktop/base/common_menus.h"
#include "desktop/base/guarded_slot.h"
#include "editors/code/code_styles.h"
#include "editors/code/dialogo_localizar.h"

#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>

#include <algorithm>

namespace {

// This is the id of the one user list this editor shows; completar ignores selections from any
// other id.
constexpr int kListaCompletar = 1;
const QString kNaoEncontrado = QStringLiteral("Texto Não Encontrado");

}  // namespace

CodeEditor::CodeEditor(QWidget* parent) : QsciScintilla(parent), menu_(new QMenu(this))
{
    setUtf8(true);
    setFont(fonteCodigo());
    setTabWidth(4);
    setIndentationsUseTabs(false);
    setAutoIndent(true);
    setMarginLineNumbers(0, true);
    // The line-number margin is sized to fit five digits.
    setMarginWidth(0, QStringLiteral("00000"));
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    setCaretLineVisible(false);
    // Completion matching ignores case, in line with the filtering in mostrarLista.
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1L);
    // The horizontal scroll bar follows the longest line instead of a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    // The completion list shows at most 12 rows before it scrolls.
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, 12L);

    menu_->setObjectName(QStringLiteral("pmConfiguracao"));
    localizar_ = novaAcao(menu_, QStringLiteral("Localizar"), "Localizar1", QKeySequence(Qt::CTRL | Qt::Key_F));
    substituir_ = novaAcao(menu_, QStringLiteral("Substituir"), "Substituir1", QKeySequence(Qt::CTRL | Qt::Key_R));
    QMenu* converte = menu_->addMenu(QStringLiteral("Converte Caracter"));
    converte->setObjectName(QStringLiteral("ConverteCaracter1"));
    converte->menuAction()->setObjectName(QStringLiteral("ConverteCaracter1"));
    maiusculas_ = novaAcao(converte, QStringLiteral("Converte para UpperCase"), "ConvertparaUpperCase1",
                           QKeySequence(Qt::CTRL | Qt::Key_U));
    minusculas_ = novaAcao(converte, QStringLiteral("Converte para LowerCase"), "ConverteparaLowerCase1",
                           QKeySequence(Qt::CTRL | Qt::Key_L));
    nomeCase_ = novaAcao(converte, QStringLiteral("Converte NameCase "), "ConvertePrimeiras1", QKeySequence());
    menu_->addSeparator();

    connect(localizar_, &QAction::triggered, this, [this] { Localizar(); });
    connect(substituir_, &QAction::triggered, this, [this] { Substituir(); });
    connect(maiusculas_, &QAction::triggered, this, [this] { converterSelecao(Conversao::Maiusculas); });
    connect(minusculas_, &QAction::triggered, this, [this] { converterSelecao(Conversao::Minusculas); });
    connect(nomeCase_, &QAction::triggered, this, [this] { converterSelecao(Conversao::NomeCapitalizado); });
    // The common entries are added each time the menu opens, but only after setModulo has created
    // menusComuns_.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        if (menusComuns_)
            menusComuns_->SetConfigBasicasPopMenu(menu_, this, nullptr);
    });

    // The menu's keys belong to the menu, not to the editor's own key map.
    for (QKeyCombination tecla : {Qt::CTRL | Qt::Key_F, Qt::CTRL | Qt::Key_R, Qt::CTRL | Qt::Key_U,
                                  Qt::CTRL | Qt::Key_L, Qt::CTRL | Qt::SHIFT | Qt::Key_U, Qt::CTRL | Qt::Key_Space})
        liberarTecla(tecla.toCombined());

    // A selection in the user list replaces the typed prefix; each added character may refresh the
    // list or show a call tip.
    connect(this, &QsciScintilla::userListActivated, this, &CodeEditor::completar);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &CodeEditor::aoAdicionarCaractere);
}

CodeEditor::~CodeEditor() = default;

void CodeEditor::setModulo(TDMOstravelt& dm)
{
    dm_ = &dm;
    // menusComuns_ is created once; a later call only changes the module used for messages and
    // guarded calls.
    if (!menusComuns_)
        menusComuns_ = new MenusJanelaComum(dm, this);
}

UiHooks* CodeEditor::ui() const
{
    return dm_ ? &dm_->ui() : nullptr;
}

QAction* CodeEditor::novaAcao(QMenu* menu, const QString& titulo, const char* nome, const QKeySequence& tecla)
{
    QAction* a = menu->addAction(titulo);
    a->setObjectName(QString::fromLatin1(nome));
    // Only actions with a key are added to the editor, so their shortcut fires while it has focus.
    // WidgetShortcut keeps it from firing elsewhere.
    if (!tecla.isEmpty()) {
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WidgetShortcut);
        addAction(a);
    }
    return a;
}

void CodeEditor::liberarTecla(int tecla)
{
    // Both the primary and the alternate binding are cleared, so the key is freed wherever
    // Scintilla had assigned it.
    for (QsciCommand* c : standardCommands()->commands()) {
        if (c->key() == tecla)
            c->setKey(0);
        if (c->alternateKey() == tecla)
            c->setAlternateKey(0);
    }
}

void CodeEditor::Localizar()
{
    abrirDialogo(false);
}

void CodeEditor::Substituir()
{
    abrirDialogo(true);
}

void CodeEditor::abrirDialogo(bool substituir)
{
    // The dialog is created on first use and kept; the current selection is passed in as the
    // starting search text.
    if (!dialogo_)
        dialogo_ = new DialogoLocalizar(*this);
    dialogo_->abrir(substituir, selectedText());
}

bool CodeEditor::localizarProximo(const QString& texto, bool maiusculas, bool palavraInteira)
{
    // The search runs with regex off and wrap on. An empty text, or no match, shows the message
    // when UI hooks exist.
    if (!texto.isEmpty() && findFirst(texto, false, maiusculas, palavraInteira, true))
        return true;
    if (UiHooks* u = ui())
        u->mostrarInformacao(kNaoEncontrado);
    return false;
}

bool CodeEditor::substituirProximo(const QString& texto, const QString& novo, bool maiusculas, bool palavraInteira)
{
    if (isReadOnly() || texto.isEmpty())
        return false;
    const QString selecionado = selectedText();
    // Replaces only when the selection already equals the searched text under the same case rule,
    // as after a previous find, then finds the next match. With nothing selected, the first call
    // only finds.
    if (hasSelectedText() && selecionado.compare(texto, maiusculas ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
        replaceSelectedText(novo);   // the caret follows the new text
    }
    return localizarProximo(texto, maiusculas, palavraInteira);
}

int CodeEditor::substituirTodos(const QString& texto, const QString& novo, bool maiusculas, bool palavraInteira)
{
    int quantidade = 0;
    if (!isReadOnly() && !texto.isEmpty()) {
        beginUndoAction();
        bool achou = findFirst(texto, false, maiusculas, palavraInteira, false, true, 0, 0);
        while (achou) {
            replace(novo);
            ++quantidade;
            achou = findNext();
        }
        endUndoAction();
    }
    // Zero replacements, including when the editor is read-only or the text is empty, shows the
    // message.
    if (quantidade == 0)
        if (UiHooks* u = ui())
            u->mostrarInformacao(kNaoEncontrado);
    return quantidade;
}

void CodeEditor::converterSelecao(Conversao conversao)
{
    if (isReadOnly() || !hasSelectedText())
        return;
    // permitirConversao, when set, can veto the conversion.
    if (permitirConversao && !permitirConversao())
        return;
    const QString texto = selectedText();
    QString convertido;
    switch (conversao) {
    case Conversao::Maiusculas:
        convertido = texto.toUpper();
        break;
    case Conversao::Minusculas:
        convertido = texto.toLower();
        break;
    case Conversao::NomeCapitalizado:
        convertido = FormatarNomeCapitalizado(texto);
        break;
    }
    // Scintilla positions count bytes, so the new end is the start plus the UTF-8 length.
    // Replacing "ção" (5 bytes) with "ÇÃO" (5 bytes) reselects 5 bytes from the start.
    const int inicio = static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART));
    replaceSelectedText(convertido);
    const int fim = inicio + static_cast<int>(convertido.toUtf8().size());
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(inicio), static_cast<long>(fim));
}

bool CodeEditor::caractereDePalavra(QChar c) const
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QString CodeEditor::palavraEm(int posicao) const
{
    // The byte position is turned into a character column within its line before the word is
    // expanded.
    const QString linha = text(static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(posicao))));
    const int inicioLinha = static_cast<int>(
        SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(posicao))));
    // Positions count bytes; the line is text.
    const int coluna = static_cast<int>(QString::fromUtf8(linha.toUtf8().left(posicao - inicioLinha)).size());
    // Names here also take '$', '#', '.' and '"', so a qualified or quoted name such as
    // SCHEMA."TAB" counts as one word.
    auto doNome = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#') ||
               c == QLatin1Char('.') || c == QLatin1Char('"');
    };
    // The word grows left and right from the column. In "x = cli.nome + 1", with the position
    // inside "nome", it returns "cli.nome".
    int ini = coluna, fim = coluna;
    while (ini > 0 && doNome(linha[ini - 1]))
        --ini;
    while (fim < linha.size() && doNome(linha[fim]))
        ++fim;
    return linha.mid(ini, fim - ini).trimmed();
}

QString CodeEditor::palavraAntesDoCursor() const
{
    // Positions count bytes of the UTF-8 text.
    const long atual = SendScintilla(SCI_GETCURRENTPOS);
    const long linha = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(atual));
    const long inicioLinha = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(linha));
    const QString antes = QString::fromUtf8(text(static_cast<int>(linha)).toUtf8().left(atual - inicioLinha));
    // Only letters, digits and '_' count here, so after "cli.no" the prefix is "no".
    int ini = static_cast<int>(antes.size());
    while (ini > 0 && caractereDePalavra(antes[ini - 1]))
        --ini;
    return antes.mid(ini);
}

void CodeEditor::mostrarCompletar(bool explicito)
{
    antesDeCompletar(explicito);
    mostrarLista();
}

void CodeEditor::mostrarLista()
{
    const QString prefixo = palavraAntesDoCursor();
    QStringList lista;
    QSet<QString> vistos;
    // Entries are trimmed, kept when they start with the prefix (ignoring case) and de-duplicated
    // by upper-case form, keeping the first spelling. "Nome", "NOME" and "numero" with prefix "n"
    // give "Nome" and "numero".
    for (const QString& entrada : entradasCompletar()) {
        const QString e = entrada.trimmed();
        if (e.isEmpty() || !e.startsWith(prefixo, Qt::CaseInsensitive))
            continue;
        if (!vistos.contains(e.toUpper())) {
            vistos.insert(e.toUpper());
            lista << e;
        }
    }
    // When nothing fits, an open list is closed rather than left showing entries that no longer
    // match.
    if (lista.isEmpty()) {
        if (isListActive())
            cancelList();
        return;
    }
    std::sort(lista.begin(), lista.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const long atual = SendScintilla(SCI_GETCURRENTPOS);
    // This is the byte position where the prefix starts: with the caret at byte 40 after "no", it
    // is 38. completar replaces from there.
    inicioCompletar_ = static_cast<int>(atual) - static_cast<int>(prefixo.toUtf8().size());
    listaMostrada_ = lista;
    showUserList(kListaCompletar, lista);
}

void CodeEditor::completar(int id, const QString& texto)
{
    if (id != kListaCompletar)
        return;
    // The replacement runs from the saved start to the current caret, covering anything typed
    // since the list opened. The caret then goes after the inserted text.
    const int fim = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(inicioCompletar_));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(fim));
    const QByteArray bytes = texto.toUtf8();
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(inicioCompletar_ + bytes.size()));
}

void CodeEditor::caractereDigitado(int caractere)
{
    if (caractere == '(') {
        // pos is the '(' just typed. The word before it, cut to its last dot-separated part,
        // selects the tip, so "pkg.func(" asks dicaDe for "func".
        const int pos = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS)) - 1;
        const QString dica = dicaDe(palavraEm(pos).section(QLatin1Char('.'), -1));
        if (!dica.isEmpty()) {
            const QByteArray bytes = dica.toUtf8();
            SendScintilla(SCI_CALLTIPSHOW, static_cast<unsigned long>(pos), bytes.constData());
        }
    } else if (caractere == ')') {
        // A closing parenthesis hides any call tip, whether or not one is showing.
        SendScintilla(SCI_CALLTIPCANCEL);
    }
}

// Scintilla's own list only moves its selection as the word grows (and closes when the word
// leaves the entries' first letters); the list is shown again for the longer word instead,
// so that it holds only what still fits.
void CodeEditor::aoAdicionarCaractere(int caractere)
{
    // This is read before handling, so only a list already open when the character arrived is
    // refreshed or closed.
    const bool listaAberta = isListActive();
    auto tratar = [this, caractere, listaAberta] {
        caractereDigitado(caractere);
        // A dot opens the list as a non-explicit request, even when no list was open.
        if (caractere == '.') {
            mostrarCompletar(false);
        } else if (listaAberta && isListActive()) {
            // QChar holds only 16-bit values, so larger code points are treated as non-word
            // characters and close the list.
            if (caractere <= 0xFFFF && caractereDePalavra(QChar(caractere)))
                mostrarLista();
            else
                cancelList();
        }
    };
    // Guarding needs the module's UI hooks; before setModulo the handler runs directly.
    if (dm_)
        runGuarded(dm_->ui(), tratar);
    else
        tratar();
}

void CodeEditor::ponteiroCtrl(bool ctrl)
{
    viewport()->setCursor(ctrl ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void CodeEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        ponteiroCtrl(true);
    // Only Ctrl with no other modifier opens completion explicitly. The event is consumed here and
    // never reaches Scintilla.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier) {
        if (dm_)
            runGuarded(dm_->ui(), [this] { mostrarCompletar(true); });
        else
            mostrarCompletar(true);
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void CodeEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        ponteiroCtrl(false);
    QsciScintilla::keyReleaseEvent(event);
}

void CodeEditor::mouseMoveEvent(QMouseEvent* event)
{
    ponteiroCtrl(event->modifiers().testFlag(Qt::ControlModifier));
    QsciScintilla::mouseMoveEvent(event);
}

void CodeEditor::mousePressEvent(QMouseEvent* event)
{
    // The button and modifiers are read before the base handler runs, so the click still moves the
    // caret. A position below zero means the point is not close to any text.
    const bool ctrl = event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier);
    const QPoint ponto = event->position().toPoint();
    QsciScintilla::mousePressEvent(event);
    if (!ctrl)
        return;
    const long posicao = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(ponto.x()),
                                       static_cast<long>(ponto.y()));
    if (posicao < 0)
        return;
    const QString palavra = palavraEm(static_cast<int>(posicao));
    if (!palavra.isEmpty())
        emit nomeClicado(palavra);
}

void CodeEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // The editor's own menu replaces Scintilla's default context menu.
    menu_->popup(event->globalPos());
    event->accept();
}

void CodeEditor::focusOutEvent(QFocusEvent* event)
{
    // A Ctrl release after focus has left is never delivered here, so the pointer is reset when
    // focus goes.
    ponteiroCtrl(false);
    QsciScintilla::focusOutEvent(event);
}
