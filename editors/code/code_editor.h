#pragma once
// The base of the program's code editors (SqlEditor, PascalEditor) on QScintilla. It gives
// them what the script and SQL editors share:
// - the pop-up menu: "Localizar" (Ctrl+F), "Substituir" (Ctrl+R), "Converte Caracter" with
//   "Converte para UpperCase" (Ctrl+U), "Converte para LowerCase" (Ctrl+L) and "Converte
//   NameCase ", then the common memo items (cut, copy, paste, select all) added each time
//   the menu opens; owners add their own items to menu();
// - the find and replace dialog ("Texto Não Encontrado" when the text is absent);
// - Ctrl+click on a name: nomeClicado() with the trimmed word under the click; the pointer
//   is a hand while Ctrl is held over the text;
// - a completion list of the derived editor's words for the word before the caret, opened
//   by Ctrl+Space and after "."; while it is open, each letter typed narrows it to the
//   entries that still begin with the word, and Escape closes only the list; call hints.
// Messages go through the data module's UiHooks (setModulo); GUI thread only.
#include "editors/code/dialogo_localizar.h"

#include <Qsci/qsciscintilla.h>

#include <QPointer>
#include <QStringList>
#include <functional>

class MenusJanelaComum;
class QMenu;
class TDMOstravelt;
class UiHooks;

class CodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    enum class Conversao { Maiusculas, Minusculas, NomeCapitalizado };

    explicit CodeEditor(QWidget* parent = nullptr);
    ~CodeEditor() override;

    // The data module whose UiHooks show the editor's messages; set before use.
    virtual void setModulo(TDMOstravelt& dm);
    TDMOstravelt* modulo() const { return dm_; }

    // The pop-up menu (its items are the actions below; owners insert their own).
    QMenu* menu() const { return menu_; }
    QAction* Localizar1() const { return localizar_; }
    QAction* Substituir1() const { return substituir_; }
    QAction* ConvertparaUpperCase1() const { return maiusculas_; }
    QAction* ConverteparaLowerCase1() const { return minusculas_; }
    QAction* ConvertePrimeiras1() const { return nomeCase_; }

    // The commands of the menu. Localizar/Substituir open the (modeless) dialog.
    void Localizar();
    void Substituir();
    DialogoLocalizar* dialogoLocalizar() const { return dialogo_; }
    // The next occurrence after the caret, wrapping at the end; selects it. False, with
    // "Texto Não Encontrado", when the text is absent.
    bool localizarProximo(const QString& texto, bool maiusculas, bool palavraInteira);
    // Replaces the selection when it is the text, then finds the next occurrence.
    bool substituirProximo(const QString& texto, const QString& novo, bool maiusculas, bool palavraInteira);
    // Replaces every occurrence (one undo step); the number replaced.
    int substituirTodos(const QString& texto, const QString& novo, bool maiusculas, bool palavraInteira);
    // Replaces the selection by its converted form (inserted at the selection's start,
    // left selected). Nothing without a selection or while read-only, or when
    // permitirConversao answers false.
    void converterSelecao(Conversao conversao);
    // Asked before a case conversion; false refuses it (the owner has told the user why).
    std::function<bool()> permitirConversao;

    // The trimmed name at a position: letters, digits and _ $ # . " around it.
    QString palavraEm(int posicao) const;

    // Opens the completion list for the word before the caret; nothing when no entry
    // begins with it. explicito: asked for by the user (Ctrl+Space), not opened by a ".".
    void mostrarCompletar(bool explicito = true);
    // The entries of the list last shown (empty while none is shown).
    QStringList listaCompletar() const { return isListActive() ? listaMostrada_ : QStringList(); }

signals:
    // A click with Ctrl held on a name.
    void nomeClicado(const QString& palavra);

protected:
    // The words the completion list offers, and the characters a completed word holds.
    virtual QStringList entradasCompletar() const = 0;
    virtual bool caractereDePalavra(QChar c) const;
    // Runs before the list is built (the SQL editor reloads its lists here).
    virtual void antesDeCompletar(bool explicito) {}
    // The call hint of a function name; empty: none.
    virtual QString dicaDe(const QString& nome) const { return {}; }
    // A character the user typed (after it was inserted).
    virtual void caractereDigitado(int caractere);
    // The word before the caret, made of the characters caractereDePalavra accepts.
    QString palavraAntesDoCursor() const;
    UiHooks* ui() const;

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QAction* novaAcao(QMenu* menu, const QString& titulo, const char* nome, const QKeySequence& tecla);
    void liberarTecla(int tecla);
    void completar(int id, const QString& texto);
    // Shows the entries that begin with the word before the caret; closes an open list when
    // none does.
    void mostrarLista();
    void aoAdicionarCaractere(int caractere);
    void ponteiroCtrl(bool ctrl);
    void abrirDialogo(bool substituir);

    TDMOstravelt* dm_ = nullptr;
    QMenu* menu_;
    MenusJanelaComum* menusComuns_ = nullptr;
    QAction* localizar_;
    QAction* substituir_;
    QAction* maiusculas_;
    QAction* minusculas_;
    QAction* nomeCase_;
    QPointer<DialogoLocalizar> dialogo_;
    QStringList listaMostrada_;
    int inicioCompletar_ = 0;
};
