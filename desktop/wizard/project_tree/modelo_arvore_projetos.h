#pragma once
// The model of the project tree (lstListaConverao): folders and projects, each node with
// its kind, its id, its name and its picture (14 project, 22 the current project, 21
// closed folder, 20 open folder). Project and folder ids come from different generators
// and may coincide, so every lookup by id names the kind too. The model only holds what
// the tree shows: the tree widget reads the knowledge base and changes the model after
// the knowledge base accepted a change. GUI thread only.
#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QString>
#include <memory>
#include <vector>

enum class TipoNoArvore { Projeto, Pasta };

namespace FiguraNo {
inline constexpr int Projeto = 14;
inline constexpr int ProjetoAtual = 22;
inline constexpr int PastaFechada = 21;
inline constexpr int PastaAberta = 20;
}  // namespace FiguraNo

// The drag of a project node carries its id under this type.
inline constexpr char kMimeProjetoArvore[] = "application/x-ostravelt-projeto";

class ModeloArvoreProjetos : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Papel { PapelId = Qt::UserRole + 1, PapelTipo, PapelFigura };

    explicit ModeloArvoreProjetos(QObject* parent = nullptr);
    ~ModeloArvoreProjetos() override;

    void limpar();
    // A node as the last child of pai (invalid: the top level), or at the given row.
    QModelIndex adicionar(const QModelIndex& pai, TipoNoArvore tipo, int id, const QString& nome, int figura,
                          int linha = -1);
    void remover(const QModelIndex& no);
    // Makes the node the last child of novoPai (invalid: the top level).
    QModelIndex mover(const QModelIndex& no, const QModelIndex& novoPai);
    void renomear(const QModelIndex& no, const QString& nome);
    void definirFigura(const QModelIndex& no, int figura);
    // A folder whose content is not loaded yet still shows an expand button.
    void definirConteudoPendente(const QModelIndex& no, bool pendente);

    TipoNoArvore tipo(const QModelIndex& no) const;
    int id(const QModelIndex& no) const;
    QString nome(const QModelIndex& no) const;
    int figura(const QModelIndex& no) const;
    bool ehPasta(const QModelIndex& no) const { return no.isValid() && tipo(no) == TipoNoArvore::Pasta; }
    bool ehProjeto(const QModelIndex& no) const { return no.isValid() && tipo(no) == TipoNoArvore::Projeto; }
    // 0 the top level, 1 the second, 2 the third; -1 for an invalid index.
    int nivel(const QModelIndex& no) const;

    // The node of that kind and id at that level, or an invalid index.
    QModelIndex localizar(TipoNoArvore tipo, int id, int nivel) const;
    // Whether pai holds a node of that kind and id among its children.
    bool contemFilho(const QModelIndex& pai, TipoNoArvore tipo, int id) const;
    // Every node, in tree order (a node before its children).
    QList<QModelIndex> todosEmOrdem() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

private:
    struct No;
    No* no(const QModelIndex& index) const;
    QModelIndex indiceDe(No* no) const;

    std::unique_ptr<No> raiz_;
    mutable QHash<int, QIcon> figuras_;   // drawn once per picture number
};
