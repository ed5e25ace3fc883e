/*
 * Streams worksheet rows into a staged table. CarregarPlanilha takes the first non-empty row as
 * header and buffers up to linhasAnalise further non-empty rows as a sample. From the sample,
 * contar tallies each column's value kinds and tipoDaContagem picks a type. Columns go to the sink
 * first, then the sampled rows and the rest of the sheet, each cell passed through converter.
 * Empty rows never reach the sink.
 */
#include "dbaccess/staged/staged_sheet_table.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <deque>

namespace {

bool vazia(const QVariant& v)
{
    // A cell counts as empty when invalid, null or an empty string; whitespace-only text is not
    // empty.
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

bool linhaVazia(const QVariantList& linha)
{
    for (const QVariant& v : linha)
        if (!vazia(v))
            return false;
    return true;
}

struct Contagem {
    int textos = 0, numeros = 0, logicos = 0, datas = 0, datasHoras = 0, horas = 0;
    int maiorTexto = 0;
};

// Any type other than text, bool, date, datetime or time is counted as a number.
void contar(Contagem& c, const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
        ++c.textos;
        c.maiorTexto = qMax(c.maiorTexto, int(v.toString().size()));
        break;
    case QMetaType::Bool:
        ++c.logicos;
        break;
    case QMetaType::QDate:
        ++c.datas;
        break;
    case QMetaType::QDateTime:
        ++c.datasHoras;
        break;
    case QMetaType::QTime:
        ++c.horas;
        break;
    default:
        ++c.numeros;
        break;
    }
}

StagedColumn tipoDaContagem(const Contagem& c, const QString& nome)
{
    StagedColumn col;
    col.nome = nome;
    col.tamanho = 255;
    const int total = c.textos + c.numeros + c.logicos + c.datas + c.datasHoras + c.horas;
    // Rules apply in order. Any text gives Texto, or Memo past 255 characters. All booleans give
    // Logico. Any number gives Real, even mixed with dates. All times give Hora. All dates give
    // Data. Dates with datetimes give DataHora. Times mixed with dates give Texto. An empty column
    // gives Texto.
    if (total == 0 || c.textos > 0)
        col.tipo = c.maiorTexto > 255 ? TipoCampoStaged::Memo : TipoCampoStaged::Texto;
    else if (c.logicos == total)
        col.tipo = TipoCampoStaged::Logico;
    else if (c.numeros + c.logicos > 0)
        col.tipo = TipoCampoStaged::Real;
    else if (c.horas == total)
        col.tipo = TipoCampoStaged::Hora;
    else if (c.datas == total)
        col.tipo = TipoCampoStaged::Data;
    else if (c.horas == 0)
        col.tipo = TipoCampoStaged::DataHora;
    else
        col.tipo = TipoCampoStaged::Texto;
    return col;
}

QVariant converter(const QVariant& v, TipoCampoStaged tipo)
{
    if (vazia(v))
        return {};
    const int id = v.metaType().id();
    switch (tipo) {
    case TipoCampoStaged::Texto:
    case TipoCampoStaged::Memo:
        // Text columns take every cell as text, so a number in a Texto column becomes, for
        // example, "3".
        return TextoDaCelula(v);
    case TipoCampoStaged::Real:
        // Integers and doubles become doubles and booleans become 1.0 or 0.0. Anything else is
        // left as it is rather than dropped.
        if (id == QMetaType::Double || id == QMetaType::LongLong || id == QMetaType::Int)
            return v.toDouble();
        if (id == QMetaType::Bool)
            return v.toBool() ? 1.0 : 0.0;
        return v;
    case TipoCampoStaged::Logico:
        return v;
    case TipoCampoStaged::Data:
    case TipoCampoStaged::DataHora:
        // A plain date in a Data or DataHora column is given midnight through DataHoraStaged;
        // other values pass unchanged.
        if (id == QMetaType::QDate)
            return DataHoraStaged(v.toDate(), QTime(0, 0));
        return v;
    default:
        return v;
    }
}

}  // namespace

QString TextoDaCelula(const QVariant& celula)
{
    switch (celula.metaType().id()) {
    case QMetaType::Double:
        // Uses the C locale and up to 15 significant digits, so 3.0 gives "3" and the decimal
        // separator is always '.'.
        return QLocale::c().toString(celula.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return celula.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return celula.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return celula.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return celula.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return celula.toString();
    }
}

void CarregarPlanilha(LeitorLinhasPlanilha& leitor, StagedRowSink& destino, int linhasAnalise)
{
    // The first row that holds anything names the columns.
    std::optional<QVariantList> cabecalho;
    // Leading empty rows are skipped. If the sheet has no non-empty row, cabecalho stays empty and
    // the columns have no names.
    while ((cabecalho = leitor.proxima()) && linhaVazia(*cabecalho)) {
    }
    std::deque<QVariantList> amostra;
    // The column count is the widest of the declared range, the header and any sampled row.
    int numColunas = qMax(leitor.colunasDeclaradas(), cabecalho ? int(cabecalho->size()) : 0);
    // Empty rows are skipped without counting toward the sample, so up to linhasAnalise non-empty
    // rows are kept. A value of 0 or less keeps none, and every column then becomes Texto.
    while (int(amostra.size()) < linhasAnalise) {
        auto linha = leitor.proxima();
        if (!linha)
            break;
        if (linhaVazia(*linha))
            continue;
        numColunas = qMax(numColunas, int(linha->size()));
        amostra.push_back(std::move(*linha));
    }
    QList<StagedColumn> colunas;
    for (int i = 0; i < numColunas; ++i) {
        Contagem c;
        for (const QVariantList& l : amostra)
            if (i < l.size() && !vazia(l[i]))
                contar(c, l[i]);
        // A missing or empty header cell leaves the name empty; other header values are turned
        // into text and trimmed.
        const QString nome = cabecalho && i < cabecalho->size() && !vazia(cabecalho->at(i))
            ? TextoDaCelula(cabecalho->at(i)).trimmed()
            : QString();
        colunas << tipoDaContagem(c, nome);
    }
    destino.colunas(colunas);
    auto gravar = [&](const QVariantList& l) {
        QVariantList valores;
        valores.reserve(colunas.size());
        for (int i = 0; i < colunas.size(); ++i)
            valores << (i < l.size() ? converter(l[i], colunas[i].tipo) : QVariant());
        destino.linha(valores);
    };
    for (const QVariantList& l : amostra)
        gravar(l);
    // The sample is released before streaming the rest, so at most linhasAnalise rows are ever
    // held.
    amostra.clear();
    while (auto linha = leitor.proxima())
        if (!linhaVazia(*linha))
            gravar(*linha);
}
