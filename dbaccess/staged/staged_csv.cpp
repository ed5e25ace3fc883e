/*
 * Reads a folder of text files as tables. A file counts as a table when it has a known extension
 * or its own Schema.ini section, and the table is named by the file name with its last dot turned
 * into "#". carregar reads the file's layout, cuts its lines into records with LeitorRegistros and
 * takes names from a header line. It then uses the columns the layout defines or guesses types
 * from the first rows through ConversorTexto, and converts every record to those types for the
 * sink. A table's signature joins those of its file and Schema.ini, so a layout change also
 * restages the table.
 */
#include "dbaccess/staged/staged_csv.h"

#include "common/config/ini_file.h"
#include "dbaccess/staged/staged_csv_schema.h"
#include "dbaccess/staged/staged_text_reader.h"
#include "dbaccess/staged/staged_text_values.h"

#include <QDir>
#include <QFileInfo>
#include <deque>

namespace {

using Registro = QList<std::optional<QString>>;

// Compared with the file's suffix after it is lowercased.
const QStringList kExtensoes = {QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("tab"),
                                QStringLiteral("asc")};

// Cuts the lines of one file into records, by delimiter (with quoted fields that may
// span lines) or by fixed widths.
class LeitorRegistros {
public:
    // layout_ is only a reference, so the LayoutCsv must outlive the reader; carregar keeps it in
    // a local for its whole run.
    LeitorRegistros(const QString& caminho, const LayoutCsv& layout)
        : linhas_(caminho, layout.conjuntoCaracteres), layout_(layout), caminho_(caminho)
    {
    }

    // Lines holding only blanks are skipped and give no record. nullopt marks the end of the file.
    std::optional<Registro> proximo()
    {
        for (;;) {
            const auto linha = linhas_.proxima();
            if (!linha)
                return std::nullopt;
            if (linha->trimmed().isEmpty())
                continue;
            return layout_.formato == LayoutCsv::Formato::LarguraFixa ? cortarLarguras(*linha) : separar(*linha);
        }
    }

private:
    // Each width takes that many characters from where the previous field ended, and the result is
    // trimmed, with empty meaning null. With widths 3 and 5, "ab cdefgh" gives "ab" and "cdefg".
    // Characters past the last width are ignored, and a short line yields nulls.
    Registro cortarLarguras(const QString& linha) const
    {
        Registro r;
        int pos = 0;
        for (int largura : layout_.larguras) {
            const QString campo = linha.mid(pos, largura).trimmed();
            r << (campo.isEmpty() ? std::nullopt : std::optional<QString>(campo));
            pos += largura;
        }
        return r;
    }

    // A quote opens a field only while the field so far is blank (its leading blanks are dropped).
    // A quote in the middle of an unquoted field stays as text. Inside quotes, a doubled quote is
    // one quote and a single quote closes the field. After the closing quote, blanks are dropped.
    // With ";" and '"', the line ` "a;b" ;c;` gives "a;b", "c" and null.
    Registro separar(QString linha)
    {
        Registro r;
        QString campo;
        bool citado = false;
        bool dentro = false;
        const QChar aspas = layout_.aspas;
        const QChar delim = layout_.delimitador;
        // An empty field is null; an empty quoted field ("") is an empty text.
        auto fechar = [&] {
            if (citado)
                r << std::optional<QString>(campo.isNull() ? QStringLiteral("") : campo);
            else
                r << (campo.isEmpty() ? std::nullopt : std::optional<QString>(campo));
            campo.clear();
            // Resets the quoted flag so the next field starts unquoted.
            citado = false;
        };
        for (int i = 0;; ++i) {
            if (i >= linha.size()) {
                if (!dentro)
                    break;
                // A quoted field goes on in the next line, with the line break it holds.
                const QString quebra = linhas_.quebra();
                const auto mais = linhas_.proxima();
                // The next line is fetched from the line reader directly, so a blank line inside
                // quotes is kept rather than skipped.
                if (!mais)
                    throw StagedError(QStringLiteral("Arquivo '%1': aspas sem fechamento a partir da linha %2.")
                                          .arg(caminho_)
                                          .arg(linhas_.numeroLinha()));
                campo += quebra;
                linha = *mais;
                // Set to -1 so that the loop's ++i restarts at the first character of the new
                // line.
                i = -1;
                continue;
            }
            const QChar c = linha.at(i);
            if (dentro) {
                if (c == aspas) {
                    if (i + 1 < linha.size() && linha.at(i + 1) == aspas) {
                        campo += aspas;
                        ++i;
                    } else {
                        dentro = false;
                    }
                } else {
                    campo += c;
                }
                continue;
            }
            // A null quote character turns quoting off for the layout.
            if (!aspas.isNull() && c == aspas && !citado && campo.trimmed().isEmpty()) {
                campo.clear();
                dentro = true;
                citado = true;
            } else if (c == delim) {
                fechar();
            } else if (!(citado && c.isSpace())) {
                campo += c;
            }
        }
        fechar();
        return r;
    }

    LeitorLinhasTexto linhas_;
    const LayoutCsv& layout_;
    QString caminho_;
};

// Header names are trimmed, and a null header field gives an empty name.
QString nomeCampo(const std::optional<QString>& campo) { return campo ? campo->trimmed() : QString(); }

}  // namespace

// Only the last dot changes: "a.b.csv" gives "a.b#csv", and a name without a dot is unchanged.
QString NomeTabelaCsv(const QString& arquivo)
{
    QString nome = arquivo;
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto >= 0)
        nome[ponto] = QLatin1Char('#');
    return nome;
}

StagedCsvFolder::StagedCsvFolder(QString pasta, QString delimitadorConexao)
    : pasta_(std::move(pasta)), delimitadorConexao_(std::move(delimitadorConexao))
{
}

// Files come sorted by name ignoring case. Schema.ini is skipped in any letter case, and a file
// with another extension counts when Schema.ini has a section for its name.
QStringList StagedCsvFolder::arquivos() const
{
    const QDir dir(pasta_);
    const IniFile schema = IniFile::load(ArquivoSchemaIni(pasta_));
    QStringList nomes;
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase)) {
        if (nome.compare(QLatin1String("Schema.ini"), Qt::CaseInsensitive) == 0)
            continue;
        if (kExtensoes.contains(QFileInfo(nome).suffix().toLower()) || schema.hasSection(nome))
            nomes << nome;
    }
    return nomes;
}

QStringList StagedCsvFolder::tabelas() const
{
    QStringList nomes;
    for (const QString& a : arquivos())
        nomes << NomeTabelaCsv(a);
    return nomes;
}

// Accepts a file name or a table name ignoring case and returns the table name. With dados.csv in
// the folder, both "DADOS.CSV" and "dados#csv" give "dados#csv".
std::optional<QString> StagedCsvFolder::resolver(const QString& nomeEscrito) const
{
    for (const QString& a : arquivos())
        if (a.compare(nomeEscrito, Qt::CaseInsensitive) == 0
            || NomeTabelaCsv(a).compare(nomeEscrito, Qt::CaseInsensitive) == 0)
            return NomeTabelaCsv(a);
    return std::nullopt;
}

// Compares case-sensitively with the listed table names, so callers pass the name that resolver
// returned.
QString StagedCsvFolder::arquivoDaTabela(const QString& tabela) const
{
    for (const QString& a : arquivos())
        if (NomeTabelaCsv(a) == tabela)
            return a;
    throw StagedError(QStringLiteral("O arquivo da tabela '%1' não foi encontrado na pasta '%2'.").arg(tabela, pasta_));
}

QString StagedCsvFolder::assinatura(const QString& tabela) const
{
    return AssinaturaArquivo(QDir(pasta_).filePath(arquivoDaTabela(tabela))) + QLatin1Char('|')
        + AssinaturaArquivo(ArquivoSchemaIni(pasta_));
}

void StagedCsvFolder::carregar(const QString& tabela, StagedRowSink& destino) const
{
    const QString nomeArquivo = arquivoDaTabela(tabela);
    const QString caminho = QDir(pasta_).filePath(nomeArquivo);
    const LayoutCsv layout = LerLayoutCsv(pasta_, nomeArquivo, delimitadorConexao_);
    ConversorTexto conversor(layout.simboloDecimal, layout.formatoDataHora);

    auto leitor = std::make_unique<LeitorRegistros>(caminho, layout);
    QStringList nomes;
    // Header names are read here only for delimited files.
    if (layout.cabecalho && layout.formato == LayoutCsv::Formato::Delimitado)
        if (const auto cabecalho = leitor->proximo())
            for (const auto& campo : *cabecalho)
                nomes << nomeCampo(campo);

    QList<StagedColumn> colunas;
    std::deque<Registro> amostra;
    if (!layout.colunas.isEmpty()) {
        colunas = layout.colunas;
    } else {
        // Guess the types from the first rows (all of them when MaxScanRows is 0; they
        // are then read twice rather than held in memory).
        const bool arquivoTodo = layout.maxLinhasAnalise == 0;
        // The column count is the larger of the header's count and the widest record. A 3-name
        // header with a 5-field row gives 5 columns, the last two without names.
        int numColunas = int(nomes.size());
        while (arquivoTodo || int(amostra.size()) < layout.maxLinhasAnalise) {
            auto r = leitor->proximo();
            if (!r)
                break;
            numColunas = qMax(numColunas, int(r->size()));
            for (int i = 0; i < r->size(); ++i)
                conversor.analisar(i, r->at(i));
            if (!arquivoTodo)
                amostra.push_back(std::move(*r));
        }
        for (int i = 0; i < numColunas; ++i)
            colunas << conversor.tipoAdivinhado(i, i < nomes.size() ? nomes[i] : QString());
        if (arquivoTodo) {
            // With a full scan nothing was kept, so the file is read again from the start, and the
            // header line is skipped when the layout has one.
            leitor = std::make_unique<LeitorRegistros>(caminho, layout);
            if (layout.cabecalho)
                leitor->proximo();
        }
    }
    // Column definitions name the columns; the header line only when they do not.
    for (int i = 0; i < colunas.size() && layout.colunas.isEmpty(); ++i)
        if (colunas[i].nome.isEmpty() && i < nomes.size())
            colunas[i].nome = nomes[i];
    destino.colunas(colunas);

    // A record shorter than the columns gives nulls for the missing fields, and fields past the
    // last column are dropped.
    auto gravar = [&](const Registro& r) {
        QVariantList valores;
        valores.reserve(colunas.size());
        for (int i = 0; i < colunas.size(); ++i)
            valores << conversor.converter(i < r.size() ? r[i] : std::nullopt, colunas[i].tipo);
        destino.linha(valores);
    };
    // The kept sample is written first, in file order. The reader then goes on from where sampling
    // stopped, so each record is written exactly once.
    for (const Registro& r : amostra)
        gravar(r);
    amostra.clear();
    while (const auto r = leitor->proximo())
        gravar(*r);
}
