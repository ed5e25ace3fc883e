/*
 * Turns a package file into tables in memory, refusing it at the first limit passed.
 * LerArquivoPacote reads the file's bytes. LerPacoteProjeto checks the count the end record
 * declares before opening the archive, then checks the directory's count. It walks the entries in
 * order, keeping only those named after a requested table. Each kept entry is read within what
 * remains of the total size, its first element is checked, and it is parsed with what remains of
 * the cell budget. Last, the VESK_CONVERSAO entry must be present with exactly one row.
 */
#include "engine/package/leitura_pacote.h"

#include "engine/package/in_memory_zip.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace {

const QString kDescompactar = QStringLiteral("Erro ao Descompactar: ");

// Whole mebibytes, rounded down: 256 × 1024 × 1024 bytes gives 256, and 1.5 MiB gives 1.
QString megabytes(qint64 bytes) { return QString::number(bytes / (1024 * 1024)); }

// The table an entry stands for, or empty when the entry is none of the package's.
QString tabelaDaEntrada(const QString& entrada, const QStringList& tabelas)
{
    // The whole entry name is compared, so an entry inside a folder never matches. The key
    // returned is trimmed and upper case: "vesk_conversao.XML" yields VESK_CONVERSAO, whatever
    // case the list uses.
    for (const QString& tabela : tabelas)
        if (entrada.compare(NomeEntradaPacote(tabela), Qt::CaseInsensitive) == 0)
            return tabela.trimmed().toUpper();
    return {};
}

// True when the entry's first element is our in-memory table's; XML that does not even
// reach a first element is malformed and is left to the table's own reader to describe.
bool escritaPorOutroPrograma(const QByteArray& xml)
{
    QXmlStreamReader leitor(xml);
    return leitor.readNextStartElement() && leitor.name() != QLatin1String("TabelaMemoria");
}

}  // namespace

QByteArray LerArquivoPacote(const QString& arquivo, const LimitesPacote& limites)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErroPacoteProjeto(kDescompactar + QStringLiteral("não foi possível ler o arquivo %1: %2")
                                                    .arg(arquivo, entrada.errorString()));
    // The reported size is checked first, so a large file is refused without being read.
    if (entrada.size() > limites.arquivo)
        throw ErroPacoteProjeto(kDescompactar + QStringLiteral("o arquivo %1 excede o tamanho máximo de um pacote (%2 MB).")
                                                    .arg(arquivo, megabytes(limites.arquivo)));
    // Read up to one byte past the limit: a file that grew meanwhile is refused as well.
    QByteArray bytes = entrada.read(limites.arquivo + 1);
    if (bytes.size() > limites.arquivo)
        throw ErroPacoteProjeto(kDescompactar + QStringLiteral("o arquivo %1 excede o tamanho máximo de um pacote (%2 MB).")
                                                    .arg(arquivo, megabytes(limites.arquivo)));
    return bytes;
}

QHash<QString, TabelaMemoria> LerPacoteProjeto(const QByteArray& pacote, const QStringList& tabelas,
                                               const LimitesPacote& limites)
{
    // The count the archive declares is read first: a directory of a million entries is
    // refused before it is parsed.
    if (const qint64 declaradas = ZipReader::declaredCount(pacote); declaradas > limites.entradas)
        throw ErroPacoteProjeto(kDescompactar + QStringLiteral("o pacote contém %1 entradas; o máximo é %2.")
                                                    .arg(declaradas)
                                                    .arg(limites.entradas));
    // The reader points into pacote, which outlives it here.
    std::unique_ptr<ZipReader> zip;
    try {
        zip = std::make_unique<ZipReader>(pacote);
    } catch (const ZipError& e) {
        throw ErroPacoteProjeto(kDescompactar + QStringLiteral("o arquivo não é um pacote de projeto válido (%1).")
                                                    .arg(e.texto()));
    }
    // A package holds one entry per table: a directory of thousands is no package of ours.
    if (zip->count() > limites.entradas)
        throw ErroPacoteProjeto(kDescompactar + QStringLiteral("o pacote contém %1 entradas; o máximo é %2.")
                                                    .arg(zip->count())
                                                    .arg(limites.entradas));
    QHash<QString, TabelaMemoria> lidas;
    qint64 total = 0;
    qint64 celulas = 0;
    const QStringList nomes = zip->names();
    for (int i = 0; i < nomes.size(); ++i) {
        const QString tabela = tabelaDaEntrada(nomes[i], tabelas);
        if (tabela.isEmpty())
            continue;
        // Names that differ only in letter case map to the same key, so such a pair is refused as
        // well.
        if (lidas.contains(tabela))
            throw ErroPacoteProjeto(kDescompactar + QStringLiteral("o pacote contém mais de uma entrada %1.")
                                                        .arg(NomeEntradaPacote(tabela)));
        QByteArray xml;
        try {
            // The bound is the smaller of the entry limit and the total still left. With 200 MiB
            // already read and the defaults, min(64, 56) allows 56 MiB. Once the total is spent,
            // any non-empty entry raises.
            xml = zip->read(i, std::min(limites.entrada, limites.total - total));
        } catch (const ZipError& e) {
            throw ErroPacoteProjeto(kDescompactar + QStringLiteral("a entrada %1 não pôde ser lida ou excede o tamanho "
                                                                   "máximo (%2 MB por entrada, %3 MB no total): %4")
                                                        .arg(nomes[i], megabytes(limites.entrada),
                                                             megabytes(limites.total), e.texto()));
        }
        // Only entries of requested tables count toward the total; ignored entries are never read.
        total += xml.size();
        // Checked before parsing, so another program's file gets its own message rather than a
        // parse error.
        if (escritaPorOutroPrograma(xml))
            throw ErroPacoteProjeto(QStringLiteral("O arquivo não é um pacote de projeto do Ostravelt: a entrada %1 "
                                                   "foi gravada por outro programa, em um formato que esta versão não lê.")
                                        .arg(nomes[i]));
        LimitesTabelaMemoria limitesEntrada;
        limitesEntrada.colunas = limites.colunas;
        limitesEntrada.nomeColuna = limites.nomeColuna;
        limitesEntrada.linhas = limites.linhas;
        // The cells still allowed across all entries, never below 1. With the default 16,000,000
        // and 15,999,990 already used, this entry is given 10.
        limitesEntrada.celulas = std::max<qint64>(1, limites.celulas - celulas);
        try {
            const TabelaMemoria& lida = *lidas.insert(tabela, TabelaMemoria::deXml(xml, limitesEntrada));
            // Counted once the entry is stored, so the next entry's budget shrinks by this entry's
            // rows times columns.
            celulas += qint64(lida.quantidadeLinhas()) * lida.colunas().size();
        } catch (const TabelaMemoriaErro& e) {
            throw ErroPacoteProjeto(QStringLiteral("Processo Abortado: Tabela: %1 %2")
                                        .arg(tabela, TextoErro(e)));
        }
    }
    const auto projeto = lidas.constFind(QStringLiteral("VESK_CONVERSAO"));
    if (projeto == lidas.cend())
        throw ErroPacoteProjeto(QStringLiteral("O arquivo não contém um projeto: falta a entrada VESK_CONVERSAO.xml."));
    // The import starts from this single row, so zero project rows, or several, are refused.
    if (projeto->quantidadeLinhas() != 1)
        throw ErroPacoteProjeto(QStringLiteral("O pacote deve conter exatamente um projeto; a entrada VESK_CONVERSAO.xml "
                                               "contém %1.")
                                    .arg(projeto->quantidadeLinhas()));
    return lidas;
}
