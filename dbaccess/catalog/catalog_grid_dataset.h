#pragma once
// The browsing dataset of one side (cdsBaseOrigem, cdsBaseDestino, cdsBaseAdoDest): the
// rows of a statement opened on a connection, offered to a grid as a table model and read
// in packets of a given number of records, the next packet when the grid asks for more.
// Values arrive as the connection's query reads them (the file kinds' dates as dates).
// It lives in the thread of its connection (the window thread) and must be closed, or
// destroyed, before that connection closes. No widget here: the windows put a view on it.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>
#include <memory>

class ConnectionQuery;

class ConjuntoDadosGrade : public QAbstractTableModel {
public:
    explicit ConjuntoDadosGrade(QString nome, QObject* parent = nullptr);
    ~ConjuntoDadosGrade() override;

    const QString& nome() const { return nome_; }

    // PacketRecords: more than 0 reads that many records at a time; 0 none (fields only);
    // less than 0 every record at once. Takes effect at the next opening.
    void setTamanhoPacote(int registros) { pacote_ = registros; }
    int tamanhoPacote() const { return pacote_; }

    // Opens the query (raises ErroExecucaoSQL as the query does) and reads the first packet.
    void abrir(std::unique_ptr<ConnectionQuery> consulta);
    void fechar();
    // Closes and opens again the statement last opened, with the packet size set since;
    // raises as abrir does (the dataset stays closed then). Nothing when none was opened.
    void reabrir();
    bool aberto() const { return consulta_ != nullptr; }
    QStringList nomesCampos() const { return campos_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

private:
    QList<QVariantList> lerPacote();

    QString nome_;
    int pacote_ = -1;
    std::unique_ptr<ConnectionQuery> consulta_;
    QStringList campos_;
    QList<QVariantList> linhas_;
    bool fim_ = true;
};

// The three browsing datasets the grid queries bind to, by their names.
struct ConjuntosNavegacao {
    ConjuntoDadosGrade cdsBaseOrigem{QStringLiteral("cdsBaseOrigem")};
    ConjuntoDadosGrade cdsBaseDestino{QStringLiteral("cdsBaseDestino")};
    ConjuntoDadosGrade cdsBaseAdoDest{QStringLiteral("cdsBaseAdoDest")};
};
