#pragma once
// The query-result panel of every window that previews a query: the tool row ("Primeiros:",
// the first-rows field rxFirst, "Registro(s)", the refresh button and "Executar SQL"), the
// grid of the result (a GridView over the side's browsing dataset, read in packets of the
// first-rows count as the grid scrolls) and, when a query fails, the database's text in
// the read-only memo that takes the grid's place. The panel keeps its own browsing
// datasets; they are closed with it. Owners rename the children to their own component
// names and hide what they don't use. GUI thread only.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class ConjuntoDadosGrade;
struct ConjuntosNavegacao;
class GridView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TDMOstravelt;
namespace Ui {
class PainelResultadoConsulta;
}

class PainelResultadoConsulta : public QWidget {
    Q_OBJECT
public:
    explicit PainelResultadoConsulta(QWidget* parent = nullptr);
    ~PainelResultadoConsulta() override;

    // The data module and the side ("Origem" or "Destino") the queries run on.
    void ligar(TDMOstravelt& dm, const QString& lado);
    const QString& lado() const { return lado_; }

    // The first-rows count: rxFirst's number, 10 when it is blank or not a number.
    int primeiros() const;
    // Errors in the memo in place of the grid (default), or, without it, in a dialog.
    void setMemoErros(bool usar) { usarMemo_ = usar; }

    // The text "Executar SQL" runs (the owner's editor); unset: the button does nothing.
    std::function<QString()> textoConsulta;

    // ConsultarDadosGrid of a table name or an SQL text: its first rows in the grid.
    void executar(const QString& sql);
    // Refresh: while the dataset is open, reopens it with the first-rows count.
    void atualizar();
    // Closes the dataset and empties the grid.
    void fechar();

    // The dataset shown (null before the first run) and whether the error memo shows.
    ConjuntoDadosGrade* conjunto() const { return conjunto_; }
    bool mostrandoErro() const;

    QLabel* lblPrimeiros() const;
    QLineEdit* rxFirst() const;
    QLabel* lblRegistros() const;
    QToolButton* btnAtualizar() const;
    QPushButton* btnExecutar() const;
    GridView* grade() const;
    QPlainTextEdit* memoErros() const;
    QWidget* barraFerramentas() const;

signals:
    // A query ran (with or without an error).
    void consultaExecutada();

private:
    class Grade;
    class Memo;

    std::unique_ptr<Ui::PainelResultadoConsulta> ui_;
    TDMOstravelt* dm_ = nullptr;
    QString lado_ = QStringLiteral("Origem");
    bool usarMemo_ = true;
    std::unique_ptr<ConjuntosNavegacao> conjuntos_;
    ConjuntoDadosGrade* conjunto_ = nullptr;
};
