/*
 * Writes a model's chosen columns to one of four file formats. exportGrid fills in all columns
 * when none are given and then dispatches. Each writer reads cells through valorCelula and headers
 * through cabecalho. HTML and TXT build the whole content in memory and write it through
 * QSaveFile, XML goes through TabelaMemoria, and XLSX is streamed by the Planilha wrapper into a
 * temporary folder beside the target and then renamed over it. Every failure surfaces as
 * GridExportError.
 */
#include "desktop/base/grid_export.h"

#include "common/files/memory_table.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>
#include <filesystem>
#include <xlsxwriter.h>

namespace {

// An invalid variant and a valid but null one are both treated as an empty cell.
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

QVariant valorCelula(const QAbstractItemModel& m, int linha, int coluna)
{
    const QModelIndex i = m.index(linha, coluna);
    const QVariant editado = m.data(i, Qt::EditRole);
    // EditRole keeps the typed value, such as a date or a number, where the model provides one;
    // DisplayRole is the fallback.
    return editado.isValid() ? editado : m.data(i, Qt::DisplayRole);
}

QString cabecalho(const QAbstractItemModel& m, int coluna)
{
    return m.headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The text a value shows in a text file or a page: dates as the grids show them.
QString textoDe(const QVariant& v)
{
    if (nulo(v))
        return {};
    // Dispatches on typeId, so a date held as a string falls through to toString unchanged.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    default:
        return v.toString();
    }
}

// The column type a value is kept as in the memory-table layout.
TipoColuna tipoDoValor(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TipoColuna::Inteiro;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoColuna::Numero;
    case QMetaType::Bool:
        return TipoColuna::Booleano;
    case QMetaType::QDate:
        return TipoColuna::Data;
    case QMetaType::QTime:
        return TipoColuna::Hora;
    case QMetaType::QDateTime:
        return TipoColuna::DataHora;
    // Anything not numeric, boolean or temporal, strings included, is kept as Memo.
    default:
        return TipoColuna::Memo;
    }
}

bool numero(const QVariant& v)
{
    const TipoColuna t = tipoDoValor(v);
    return t == TipoColuna::Inteiro || t == TipoColuna::Numero;
}

void gravarSalvando(const QString& caminho, const QByteArray& conteudo)
{
    QSaveFile arquivo(caminho);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure
    // here leaves an existing file untouched; a short write also counts as a failure.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw GridExportError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

void exportarXml(const QAbstractItemModel& m, const QList<int>& colunas, const QString& caminho)
{
    TabelaMemoria tabela;
    for (int c : colunas) {
        // A column's type is that of its first value; a column of nulls is text.
        TipoColuna tipo = TipoColuna::Texto;
        // Scans down the rows until the first non-null value. For example, a column whose first
        // two rows are null and whose third holds an int becomes Inteiro.
        for (int l = 0; l < m.rowCount(); ++l) {
            const QVariant v = valorCelula(m, l, c);
            if (!nulo(v)) {
                tipo = tipoDoValor(v);
                break;
            }
        }
        tabela.adicionarColuna(cabecalho(m, c), tipo);
    }
    for (int l = 0; l < m.rowCount(); ++l) {
        const int linha = tabela.adicionarLinha();
        for (int i = 0; i < colunas.size(); ++i) {
            const QVariant v = valorCelula(m, l, colunas[i]);
            // Null cells are left unset, which keeps them apart from empty strings in the table.
            if (!nulo(v))
                tabela.definir(linha, i, v);
        }
    }
    try {
        tabela.salvarArquivo(caminho);
    } catch (const TabelaMemoriaErro& e) {
        throw GridExportError(e.texto());
    }
}

void exportarHtml(const QAbstractItemModel& m, const QList<int>& colunas, const QString& caminho)
{
    QString html;
    QTextStream s(&html);
    s << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\" />\n<title>"
      << QFileInfo(caminho).completeBaseName().toHtmlEscaped() << "</title>\n"
      << "<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
         "th,td{border:1px solid #999;padding:2px 6px;white-space:pre-wrap;vertical-align:top}"
         "th{background:#e8e8e8}</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>";
    for (int c : colunas)
        s << "<th>" << cabecalho(m, c).toHtmlEscaped() << "</th>";
    s << "</tr>\n</thead>\n<tbody>\n";
    for (int l = 0; l < m.rowCount(); ++l) {
        s << "<tr>";
        for (int c : colunas)
            s << "<td>" << textoDe(valorCelula(m, l, c)).toHtmlEscaped() << "</td>";
        s << "</tr>\n";
    }
    s << "</tbody>\n</table>\n</body>\n</html>\n";
    s.flush();
    gravarSalvando(caminho, html.toUtf8());
}

QString campoTxt(const QString& texto)
{
    static const QString especiais = QStringLiteral("\t\r\n\"");
    bool precisa = false;
    for (QChar ch : texto)
        if (especiais.contains(ch)) {
            precisa = true;
            break;
        }
    // Fields without a tab, CR, LF or quote are written bare. Otherwise quotes are doubled and the
    // field is wrapped, so a"b becomes "a""b".
    if (!precisa)
        return texto;
    QString t = texto;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

void exportarTxt(const QAbstractItemModel& m, const QList<int>& colunas, const QString& caminho)
{
    QString texto;
    auto linhaTxt = [&](const QStringList& campos) {
        QStringList partes;
        for (const QString& c : campos)
            partes << campoTxt(c);
        // Every line, the header included, ends in a single LF.
        texto += partes.join(QLatin1Char('\t')) + QLatin1Char('\n');
    };
    QStringList nomes;
    for (int c : colunas)
        nomes << cabecalho(m, c);
    linhaTxt(nomes);
    for (int l = 0; l < m.rowCount(); ++l) {
        QStringList valores;
        for (int c : colunas)
            valores << textoDe(valorCelula(m, l, c));
        linhaTxt(valores);
    }
    gravarSalvando(caminho, texto.toUtf8());
}

// libxlsxwriter's objects, closed on every path.
class Planilha {
public:
    // Opens the workbook in constant-memory mode, with its temporary files in the given folder;
    // opcoes.tmpdir points into the member temp_, not into a temporary. Then it creates one sheet
    // plus the bold, date, time and date-time formats that celula uses.
    Planilha(const QString& caminho, const QString& pastaTemporaria)
    {
        caminho_ = QFile::encodeName(caminho);
        temp_ = QFile::encodeName(pastaTemporaria);
        lxw_workbook_options opcoes{};
        opcoes.constant_memory = LXW_TRUE;
        opcoes.tmpdir = temp_.data();
        livro_ = workbook_new_opt(caminho_.constData(), &opcoes);
        if (!livro_)
            throw GridExportError(QStringLiteral("Não foi possível criar o arquivo %1.").arg(caminho));
        folha_ = workbook_add_worksheet(livro_, "Dados");
        negrito_ = workbook_add_format(livro_);
        format_set_bold(negrito_);
        data_ = workbook_add_format(livro_);
        format_set_num_format(data_, "dd/mm/yyyy");
        hora_ = workbook_add_format(livro_);
        format_set_num_format(hora_, "hh:mm:ss");
        dataHora_ = workbook_add_format(livro_);
        format_set_num_format(dataHora_, "dd/mm/yyyy hh:mm:ss");
    }
    ~Planilha()
    {
        // Closes the workbook only when fechar was not reached, for example after an exception,
        // and ignores the result.
        if (livro_)
            workbook_close(livro_);
    }
    void fechar()
    {
        const lxw_error erro = workbook_close(livro_);
        // Cleared before the check, so the destructor does not close the workbook a second time
        // when this throws.
        livro_ = nullptr;
        if (erro != LXW_NO_ERROR)
            throw GridExportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                      .arg(QFile::decodeName(caminho_), QString::fromUtf8(lxw_strerror(erro))));
    }
    void verificar(lxw_error erro, int linha, int coluna)
    {
        // The column is reported one-based. The row is the sheet row, where 0 is the header and
        // model row 0 is row 1.
        if (erro != LXW_NO_ERROR)
            throw GridExportError(QStringLiteral("Não foi possível gravar a linha %1, coluna %2: %3")
                                      .arg(linha)
                                      .arg(coluna + 1)
                                      .arg(QString::fromUtf8(lxw_strerror(erro))));
    }
    void celula(int linha, int coluna, const QVariant& v, lxw_format* formato = nullptr)
    {
        const auto l = static_cast<lxw_row_t>(linha);
        const auto c = static_cast<lxw_col_t>(coluna);
        // Null values leave the cell blank.
        if (nulo(v))
            return;
        lxw_error erro = LXW_NO_ERROR;
        if (numero(v)) {
            erro = worksheet_write_number(folha_, l, c, v.toDouble(), formato);
        } else if (v.typeId() == QMetaType::Bool) {
            erro = worksheet_write_boolean(folha_, l, c, v.toBool(), formato);
        } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                   || v.typeId() == QMetaType::QTime) {
            const QDateTime dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                 : v.typeId() == QMetaType::QDate  ? v.toDate().startOfDay()
                                                                   : QDateTime();
            lxw_datetime d{};
            if (v.typeId() != QMetaType::QTime) {
                d.year = dt.date().year();
                d.month = dt.date().month();
                d.day = dt.date().day();
            }
            const QTime t = v.typeId() == QMetaType::QTime ? v.toTime() : dt.time();
            d.hour = t.hour();
            d.min = t.minute();
            // Milliseconds become fractional seconds, so 12:00:01.250 gives sec 1.25.
            d.sec = t.second() + t.msec() / 1000.0;
            // Temporal cells use the sheet's own formats and ignore the formato argument.
            lxw_format* f = v.typeId() == QMetaType::QDate ? data_ : v.typeId() == QMetaType::QTime ? hora_ : dataHora_;
            erro = worksheet_write_datetime(folha_, l, c, &d, f);
        } else {
            const QString texto = v.toString();
            // The check uses the QString length before UTF-8 conversion; one over-long value
            // aborts the whole export.
            if (texto.size() > kXlsxMaxText)
                throw GridExportError(
                    QStringLiteral("O valor da linha %1, coluna %2 tem %3 caracteres; uma célula de planilha aceita no "
                                   "máximo %4.")
                        .arg(linha)
                        .arg(coluna + 1)
                        .arg(texto.size())
                        .arg(kXlsxMaxText));
            const QByteArray utf8 = texto.toUtf8();
            erro = worksheet_write_string(folha_, l, c, utf8.constData(), formato);
        }
        verificar(erro, linha, coluna);
    }
    void largura(int coluna, int caracteres)
    {
        // The width is the measured character count plus 2, kept between 8 and 60. For example, 3
        // gives 8 and 100 gives 60.
        worksheet_set_column(folha_, static_cast<lxw_col_t>(coluna), static_cast<lxw_col_t>(coluna),
                             qBound(8, caracteres + 2, 60), nullptr);
    }
    lxw_format* negrito() const { return negrito_; }

private:
    QByteArray caminho_, temp_;
    lxw_workbook* livro_ = nullptr;
    lxw_worksheet* folha_ = nullptr;
    lxw_format *negrito_ = nullptr, *data_ = nullptr, *hora_ = nullptr, *dataHora_ = nullptr;
};

void exportarXlsx(const QAbstractItemModel& m, const QList<int>& colunas, const QString& caminho)
{
    // Written beside the target and moved over it at the end: never half a file.
    const QFileInfo alvo(caminho);
    // The folder sits inside the target's own folder, so the final rename stays on one file
    // system. The folder and anything left in it are removed when pasta goes out of scope.
    QTemporaryDir pasta(alvo.absolutePath() + QStringLiteral("/.exportacao-XXXXXX"));
    if (!pasta.isValid())
        throw GridExportError(QStringLiteral("Não foi possível gravar o arquivo %1: pasta sem permissão de escrita.")
                                  .arg(caminho));
    const QString temporario = pasta.filePath(QStringLiteral("planilha.xlsx"));
    {
        Planilha planilha(temporario, pasta.path());
        // Column widths must be set before any row is written in constant-memory mode.
        for (int i = 0; i < colunas.size(); ++i) {
            int maior = cabecalho(m, colunas[i]).size();
            // Widths come from the header and from at most the first 200 rows, measured as
            // displayed text.
            for (int l = 0; l < qMin(m.rowCount(), 200); ++l)
                maior = qMax(maior, static_cast<int>(textoDe(valorCelula(m, l, colunas[i])).size()));
            planilha.largura(i, maior);
        }
        // The header goes in row 0, in bold; model row l goes to sheet row l + 1.
        for (int i = 0; i < colunas.size(); ++i)
            planilha.celula(0, i, cabecalho(m, colunas[i]), planilha.negrito());
        for (int l = 0; l < m.rowCount(); ++l)
            for (int i = 0; i < colunas.size(); ++i)
                planilha.celula(l + 1, i, valorCelula(m, l, colunas[i]));
        planilha.fechar();
    }
    // rename replaces an existing target. If it fails, the temporary folder is still removed,
    // along with the finished sheet.
    std::error_code erro;
    std::filesystem::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(caminho).toStdString(),
                            erro);
    if (erro)
        throw GridExportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
}

}  // namespace

void exportGrid(const QAbstractItemModel& model, const QList<int>& columns, GridExportFormat format,
                const QString& path)
{
    QList<int> colunas = columns;
    // An empty list means every model column, in model order.
    if (colunas.isEmpty())
        for (int c = 0; c < model.columnCount(); ++c)
            colunas << c;
    switch (format) {
    case GridExportFormat::Xml:
        exportarXml(model, colunas, path);
        break;
    case GridExportFormat::Html:
        exportarHtml(model, colunas, path);
        break;
    case GridExportFormat::Txt:
        exportarTxt(model, colunas, path);
        break;
    case GridExportFormat::Xlsx:
        exportarXlsx(model, colunas, path);
        break;
    }
}
