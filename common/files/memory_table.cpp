/*
 * Turns a TabelaMemoria into an XML document and back. paraXml writes the Colunas list and then
 * the Linhas, one V element per cell. textoDoValor turns each value into text, and cabeEmXml
 * decides when that text must go in base64. deXml reverses this through valorDoTexto, counting
 * columns, rows and cells against LimitesTabelaMemoria and the document's size before each
 * allocation. salvarArquivo and carregarArquivo only add file access around those two. Every row
 * holds one QVariant per column, which adicionarColuna and adicionarLinha maintain.
 */
#include "common/files/memory_table.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Type names stored in the "tipo" attribute; writing and reading both go through this one table,
// so a name changed here no longer matches files written with the old one.
constexpr std::array<std::pair<TipoColuna, const char*>, 9> kNomesTipos{{
    {TipoColuna::Texto, "texto"},
    {TipoColuna::Memo, "memo"},
    {TipoColuna::Inteiro, "inteiro"},
    {TipoColuna::Numero, "numero"},
    {TipoColuna::Booleano, "booleano"},
    {TipoColuna::Data, "data"},
    {TipoColuna::Hora, "hora"},
    {TipoColuna::DataHora, "datahora"},
    {TipoColuna::Blob, "blob"},
}};

QString nomeTipo(TipoColuna tipo)
{
    for (const auto& [t, nome] : kNomesTipos)
        if (t == tipo)
            return QLatin1String(nome);
    // Reached only for a value outside the nine listed ones.
    return QStringLiteral("texto");
}

TipoColuna tipoDoNome(const QString& nome)
{
    // Matching is exact and case-sensitive, so "Texto" is refused and raises.
    for (const auto& [t, n] : kNomesTipos)
        if (nome == QLatin1String(n))
            return t;
    throw TabelaMemoriaErro(QStringLiteral("Tipo de coluna desconhecido no arquivo: %1").arg(nome).toStdString());
}

// XML 1.0 keeps tab and line feed; a carriage return would be read back as a line feed,
// other control characters and lone surrogates cannot be written at all.
bool cabeEmXml(const QString& texto)
{
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        const ushort u = c.unicode();
        // Example: "a\rb" fails here at the carriage return, so paraXml writes that cell in
        // base64.
        if (u < 0x20 && u != 0x09 && u != 0x0A)
            return false;
        if (u == 0xFFFE || u == 0xFFFF)
            return false;
        // A surrogate pair is accepted as one character, and the loop skips its low half.
        if (c.isHighSurrogate()) {
            if (i + 1 >= texto.size() || !texto[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

QString textoDoValor(const QVariant& valor, TipoColuna tipo)
{
    switch (tipo) {
    case TipoColuna::Inteiro:
        return QString::number(valor.toLongLong());
    case TipoColuna::Numero:
        // A number held as text is written as it stands. A double gets 17 significant digits so it
        // reads back to the same value, e.g. 0.1 becomes "0.10000000000000001".
        return valor.metaType().id() == QMetaType::QString ? valor.toString() : QString::number(valor.toDouble(), 'g', 17);
    case TipoColuna::Booleano:
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case TipoColuna::Data:
        return valor.toDate().toString(Qt::ISODate);
    case TipoColuna::Hora:
        return valor.toTime().toString(Qt::ISODateWithMs);
    case TipoColuna::DataHora:
        // Fixed pattern with milliseconds and no zone; valorDoTexto reads it back with the same
        // pattern.
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case TipoColuna::Blob:
        return QString::fromLatin1(valor.toByteArray().toBase64());
    case TipoColuna::Texto:
    case TipoColuna::Memo:
        break;
    }
    // Texto, Memo and any other case use the variant's own text conversion.
    return valor.toString();
}

QVariant valorDoTexto(const QString& texto, TipoColuna tipo)
{
    bool ok = true;
    QVariant v;
    switch (tipo) {
    case TipoColuna::Inteiro:
        // The whole text must parse: "12a" sets ok to false and the read raises.
        v = texto.toLongLong(&ok);
        break;
    case TipoColuna::Numero:
        v = texto.toDouble(&ok);
        break;
    case TipoColuna::Booleano:
        // Only the two words textoDoValor writes are accepted; "True" or "1" raise.
        v = texto == QLatin1String("true");
        ok = v.toBool() || texto == QLatin1String("false");
        break;
    case TipoColuna::Data:
        v = QDate::fromString(texto, Qt::ISODate);
        ok = v.toDate().isValid();
        break;
    case TipoColuna::Hora:
        v = QTime::fromString(texto, Qt::ISODateWithMs);
        ok = v.toTime().isValid();
        break;
    case TipoColuna::DataHora:
        v = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        ok = v.toDateTime().isValid();
        break;
    case TipoColuna::Blob:
        // The base64 text is decoded without a validity check.
        v = QByteArray::fromBase64(texto.toLatin1());
        break;
    case TipoColuna::Texto:
    case TipoColuna::Memo:
        v = texto;
        break;
    }
    if (!ok)
        throw TabelaMemoriaErro(QStringLiteral("Valor inválido no arquivo: '%1' (%2)").arg(texto, nomeTipo(tipo)).toStdString());
    return v;
}

}  // namespace

void TabelaMemoria::adicionarColuna(const QString& nome, TipoColuna tipo, int tamanho)
{
    // Existing rows get a null cell for the new column, keeping every row as long as colunas_.
    colunas_.push_back({nome, tipo, tamanho});
    for (auto& linha : linhas_)
        linha.push_back(QVariant());
}

int TabelaMemoria::indiceColuna(const QString& nome) const
{
    // With duplicate names, including ones that differ only in case, the first column wins.
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TabelaMemoria::adicionarLinha()
{
    // Default QVariants are null, so a new row writes as nulo cells until filled.
    linhas_.push_back(QVector<QVariant>(colunas_.size()));
    return static_cast<int>(linhas_.size()) - 1;
}

// Callers must pass a row and a column inside the table.
void TabelaMemoria::definir(int linha, int coluna, const QVariant& valor) { linhas_[linha][coluna] = valor; }

void TabelaMemoria::definir(int linha, const QString& coluna, const QVariant& valor)
{
    const int i = indiceColuna(coluna);
    if (i < 0)
        throw TabelaMemoriaErro(QStringLiteral("Coluna inexistente: %1").arg(coluna).toStdString());
    definir(linha, i, valor);
}

QVariant TabelaMemoria::valor(int linha, int coluna) const { return linhas_[linha][coluna]; }

QVariant TabelaMemoria::valor(int linha, const QString& coluna) const
{
    const int i = indiceColuna(coluna);
    // Unlike definir by name, an unknown column yields a null value instead of raising.
    return i < 0 ? QVariant() : valor(linha, i);
}

QByteArray TabelaMemoria::paraXml() const
{
    QByteArray saida;
    QXmlStreamWriter xml(&saida);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("TabelaMemoria"));
    xml.writeAttribute(QStringLiteral("versao"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("Colunas"));
    for (const ColunaTabela& c : colunas_) {
        xml.writeEmptyElement(QStringLiteral("Coluna"));
        xml.writeAttribute(QStringLiteral("nome"), c.nome);
        xml.writeAttribute(QStringLiteral("tipo"), nomeTipo(c.tipo));
        xml.writeAttribute(QStringLiteral("tamanho"), QString::number(c.tamanho));
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Linhas"));
    for (const auto& linha : linhas_) {
        xml.writeStartElement(QStringLiteral("L"));
        for (int i = 0; i < colunas_.size(); ++i) {
            const QVariant& v = linha[i];
            // Null becomes a V with nulo while empty text becomes an empty V; this is how the two
            // stay distinct after a round trip.
            if (v.isNull()) {
                xml.writeEmptyElement(QStringLiteral("V"));
                xml.writeAttribute(QStringLiteral("nulo"), QStringLiteral("1"));
                continue;
            }
            const QString texto = textoDoValor(v, colunas_[i].tipo);
            xml.writeStartElement(QStringLiteral("V"));
            if (cabeEmXml(texto)) {
                xml.writeCharacters(texto);
            } else {
                xml.writeAttribute(QStringLiteral("base64"), QStringLiteral("1"));
                // The text's UTF-8 bytes are encoded, and deXml decodes them with fromUtf8.
                xml.writeCharacters(QString::fromLatin1(texto.toUtf8().toBase64()));
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return saida;
}

TabelaMemoria TabelaMemoria::deXml(const QByteArray& dados, const LimitesTabelaMemoria& limites)
{
    TabelaMemoria tabela;
    QXmlStreamReader xml(dados);
    // Each error carries the reader's current line so the problem can be found in the file.
    auto erro = [&](const QString& motivo) {
        return TabelaMemoriaErro(QStringLiteral("Arquivo de tabela inválido (linha %1): %2")
                                     .arg(xml.lineNumber())
                                     .arg(motivo)
                                     .toStdString());
    };
    // Up to the root element only the prolog may come, and never a DTD: its entities are
    // refused before anything refers to them.
    while (!xml.atEnd() && !xml.isStartElement()) {
        // The DTD check sits inside the loop so it runs on every prolog token before the root.
        xml.readNext();
        if (xml.isDTD())
            throw erro(QStringLiteral("o documento contém uma declaração DTD, que este arquivo não admite"));
    }
    if (!xml.isStartElement() || xml.name() != QLatin1String("TabelaMemoria"))
        throw erro(xml.hasError() ? xml.errorString() : QStringLiteral("elemento TabelaMemoria ausente"));

    // Every written cell takes at least four bytes of the document.
    qint64 maxCelulas = dados.size() / 4;
    // Example: a 1,000-byte document may yield at most 250 cells; a positive limites.celulas
    // lowers that further.
    if (limites.celulas > 0)
        maxCelulas = std::min(maxCelulas, limites.celulas);
    auto exigirCelulas = [&](qint64 linhas, qint64 colunas) {
        // Called with the counts the table would have after the addition, so the refusal comes
        // before the memory is taken.
        if (linhas * colunas > maxCelulas)
            throw erro(QStringLiteral("%1 linhas de %2 colunas excedem o máximo de %3 valores deste arquivo")
                           .arg(linhas)
                           .arg(colunas)
                           .arg(maxCelulas));
    };
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Colunas")) {
            while (xml.readNextStartElement()) {
                // A column declared after rows widens every existing row, so it is checked against
                // the current row count too.
                const qint64 colunas = tabela.colunas_.size() + 1;
                if (limites.colunas > 0 && colunas > limites.colunas)
                    throw erro(QStringLiteral("mais de %1 colunas").arg(limites.colunas));
                exigirCelulas(tabela.quantidadeLinhas(), colunas);
                const auto a = xml.attributes();
                const QStringView nome = a.value(QStringLiteral("nome"));
                if (limites.nomeColuna > 0 && nome.size() > limites.nomeColuna)
                    throw erro(QStringLiteral("um nome de coluna com %1 caracteres; o máximo é %2")
                                   .arg(nome.size())
                                   .arg(limites.nomeColuna));
                // A missing or non-numeric tamanho reads as 0; an unknown tipo raises.
                tabela.adicionarColuna(nome.toString(), tipoDoNome(a.value(QStringLiteral("tipo")).toString()),
                                       a.value(QStringLiteral("tamanho")).toInt());
                // Leaves the reader past Coluna's end, ready for the next sibling.
                xml.skipCurrentElement();
            }
        } else if (xml.name() == QLatin1String("Linhas")) {
            while (xml.readNextStartElement()) {
                // Rows are read against the columns declared before them: rows without
                // columns would each cost memory and nothing of the document's cell budget.
                if (tabela.colunas_.isEmpty())
                    throw erro(QStringLiteral("linha sem colunas declaradas antes dela"));
                const qint64 linhas = tabela.quantidadeLinhas() + 1;
                if (limites.linhas > 0 && linhas > limites.linhas)
                    throw erro(QStringLiteral("mais de %1 linhas").arg(limites.linhas));
                exigirCelulas(linhas, tabela.colunas_.size());
                // The row starts all null. V elements fill it from the left, and columns past the
                // last V stay null.
                const int linha = tabela.adicionarLinha();
                int coluna = 0;
                while (xml.readNextStartElement()) {
                    if (coluna >= tabela.colunas_.size())
                        throw erro(QStringLiteral("linha com mais valores que colunas"));
                    const bool nulo = xml.attributes().value(QStringLiteral("nulo")) == QLatin1String("1");
                    const bool base64 = xml.attributes().value(QStringLiteral("base64")) == QLatin1String("1");
                    // readElementText also consumes the end tag, so the next readNextStartElement
                    // finds the following V.
                    QString texto = xml.readElementText();
                    if (base64)
                        texto = QString::fromUtf8(QByteArray::fromBase64(texto.toLatin1()));
                    // A nulo cell keeps the null already in place, and any text it carried is
                    // dropped.
                    if (!nulo)
                        tabela.definir(linha, coluna, valorDoTexto(texto, tabela.colunas_[coluna].tipo));
                    ++coluna;
                }
            }
        } else {
            // Unknown top-level sections are skipped whole.
            xml.skipCurrentElement();
        }
    }
    // readNextStartElement stops on a parse error just as it does at the end, so the error is
    // checked only here.
    if (xml.hasError())
        throw erro(xml.errorString());
    return tabela;
}

void TabelaMemoria::salvarArquivo(const QString& caminho) const
{
    // QSaveFile writes under another name and replaces caminho only at commit(). An error while
    // writing makes commit() return false, and the previous file stays as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw TabelaMemoriaErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()).toStdString());
    arquivo.write(paraXml());
    if (!arquivo.commit())
        throw TabelaMemoriaErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()).toStdString());
}

TabelaMemoria TabelaMemoria::carregarArquivo(const QString& caminho, const LimitesTabelaMemoria& limites)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw TabelaMemoriaErro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()).toStdString());
    // The whole file is read into memory first; the limits then bound what the parse builds from
    // it.
    return deXml(arquivo.readAll(), limites);
}
