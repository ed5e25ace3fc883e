#pragma once
// The two table lists of step 4 (lstBoxTablesOrigem, lstBoxTablesDest): table names as
// the database lists them, sorted when loaded, several selected at once, each item
// possibly followed by its row count "(12)" once counted ("(Erro)" when it could not
// be). Each item keeps its table name beside the text it shows (item data), and every
// command takes the name from there: the shown text is never parsed back, so a name
// holding " (" stays whole. Typing in the list's filter selects the first item that
// begins with the typed text (one at a time); a click in the list brings back the
// multiple selection. Items start a drag by themselves; what a drop does is the frame's
// (the list only says where the items came from). GUI thread only.
#include <QListWidget>

class ListaTabelasEtapa4 : public QListWidget {
    Q_OBJECT
public:
    explicit ListaTabelasEtapa4(QWidget* parent = nullptr);

    // Where an item keeps its table name.
    static constexpr int PapelNome = Qt::UserRole;

    // The table name of an item text: the text before its first "(", trimmed. For texts
    // that come without an item (a list's text handed over as lines).
    static QString nomeTabela(const QString& textoItem);
    // The table name an item keeps (for an item added without one, its text cut as above).
    static QString nomeDoItem(const QListWidgetItem* item);

    // Replaces the items by these names, sorted without regard to case; the counts go.
    void carregar(const QStringList& nomes);
    // An item shows its row count after its name.
    void mostrarContagem(int linha, qint64 registros);
    // An item whose rows could not be counted says so after its name, "(Erro)", and tells
    // why in its tool tip.
    void mostrarFalhaContagem(int linha, const QString& erro);
    // Some item shows a row count.
    bool temContagens() const;
    // The item texts, in list order (names and counts as shown).
    QStringList linhas() const;
    // The table names of the items, in list order, and the same as lines ("\r\n" after
    // each), as the windows that take a list's text receive it.
    QStringList nomes() const;
    QString texto() const;
    // The table names of the selected items, in list order (blank ones left out).
    QStringList nomesSelecionados() const;
    // The table name of the focused item when it is selected; empty otherwise.
    QString nomeFocado() const;
    // Whether a name is listed (compared with the items' names, trimmed, case ignored).
    int indiceDoNome(const QString& nome, Qt::CaseSensitivity caso = Qt::CaseInsensitive) const;

    // The filter: single selection, the first item beginning with the text (case ignored).
    void localizar(const QString& texto);
    void selecionarTodas();

signals:
    // A double click on an item, Enter in the list.
    void itemDuploClique();
    void enterPressionado();
    // Items dragged from `origem` (a list box) were dropped here.
    void itensSoltos(QWidget* origem);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
