/*
 * Reads XLSX workbooks from their zip package with libzip, parsing each XML part as it is inflated
 * instead of extracting it first. Pacote owns the archive, and XmlDaEntrada streams one entry into
 * a QXmlStreamReader. lerPasta maps sheet names to entry paths through the workbook's
 * relationships. LeitorXlsx loads the shared strings and cell styles once, then walks the sheet's
 * XML one row per call, turning each cell into a text, number, boolean, date or time according to
 * its type attribute and style.
 */
#include "dbaccess/staged/staged_xlsx.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <QXmlStreamReader>
#include <cmath>
#include <zip.h>

namespace {

QString nomeArquivo(const QString& caminho) { return caminho.section(QLatin1Char('/'), -1); }

// Every XLSX failure ends here, naming only the last path component of the file.
[[noreturn]] void arquivoInvalido(const QString& arquivo, const QString& detalhe)
{
    throw StagedError(QStringLiteral("O arquivo '%1' não é uma planilha XLSX válida: %2").arg(nomeArquivo(arquivo), detalhe));
}

// The zip archive of a workbook, open for reading.
class Pacote {
public:
    explicit Pacote(const QString& arquivo) : arquivo_(arquivo)
    {
        int erro = 0;
        // The archive is opened read-only. On failure, libzip's code is turned into text and
        // thrown, so a constructed Pacote always holds an archive.
        zip_ = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
        if (!zip_) {
            zip_error_t e;
            zip_error_init_with_code(&e, erro);
            const QString texto = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
            arquivoInvalido(arquivo, texto);
        }
    }
    ~Pacote() { zip_discard(zip_); }
    Pacote(const Pacote&) = delete;
    Pacote& operator=(const Pacote&) = delete;

    bool tem(const QString& entrada) const
    {
        // Entry names are looked up ignoring case.
        return zip_name_locate(zip_, entrada.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }
    zip_t* zip() const { return zip_; }
    const QString& arquivo() const { return arquivo_; }

private:
    QString arquivo_;
    zip_t* zip_ = nullptr;
};

// One XML entry of the package, parsed as it is inflated, a chunk at a time.
class XmlDaEntrada {
public:
    XmlDaEntrada(const Pacote& pacote, const QString& entrada) : pacote_(pacote), entrada_(entrada)
    {
        // A missing or unopenable entry means a malformed package and throws.
        const zip_int64_t indice = zip_name_locate(pacote.zip(), entrada.toUtf8().constData(), ZIP_FL_NOCASE);
        if (indice < 0)
            arquivoInvalido(pacote.arquivo(), QStringLiteral("parte '%1' ausente").arg(entrada));
        arquivo_ = zip_fopen_index(pacote.zip(), zip_uint64_t(indice), 0);
        if (!arquivo_)
            arquivoInvalido(pacote.arquivo(), QStringLiteral("parte '%1' ilegível").arg(entrada));
    }
    ~XmlDaEntrada()
    {
        if (arquivo_)
            zip_fclose(arquivo_);
    }

    // The next token; EndDocument once the entry is over.
    QXmlStreamReader::TokenType proximo()
    {
        for (;;) {
            const auto token = xml_.readNext();
            if (token != QXmlStreamReader::Invalid)
                return token;
            // Only running out of data is recoverable. Any other XML error, or running out after
            // the entry is exhausted, throws.
            if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError || fim_)
                arquivoInvalido(pacote_.arquivo(), QStringLiteral("%1: %2").arg(entrada_, xml_.errorString()));
            // Data is fed in 64 KiB chunks, so the entry is never inflated whole into memory.
            QByteArray bloco(64 * 1024, Qt::Uninitialized);
            const zip_int64_t lidos = zip_fread(arquivo_, bloco.data(), zip_uint64_t(bloco.size()));
            if (lidos < 0)
                arquivoInvalido(pacote_.arquivo(), QStringLiteral("falha ao descompactar '%1'").arg(entrada_));
            // A read of 0 bytes marks the entry as exhausted, so the next premature end throws
            // instead of reading again.
            if (lidos == 0)
                fim_ = true;
            bloco.truncate(int(lidos));
            xml_.addData(bloco);
        }
    }

    // Compares the local name of the current token, so namespace prefixes do not matter.
    bool inicio(const char* nome) const
    {
        return xml_.tokenType() == QXmlStreamReader::StartElement && xml_.name() == QLatin1String(nome);
    }
    bool fim(const char* nome) const
    {
        return xml_.tokenType() == QXmlStreamReader::EndElement && xml_.name() == QLatin1String(nome);
    }
    QXmlStreamReader& xml() { return xml_; }

private:
    const Pacote& pacote_;
    QString entrada_;
    zip_file_t* arquivo_ = nullptr;
    QXmlStreamReader xml_;
    bool fim_ = false;
};

QString atributo(const QXmlStreamReader& xml, const char* nome)
{
    // Attributes are matched by local name, so 'r:id' is found as 'id'.
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String(nome))
            return a.value().toString();
    return {};
}

struct Folha {
    QString nome;
    QString entrada;   // path inside the package
};

struct Pasta {
    QList<Folha> folhas;
    bool data1904 = false;
};

QString caminhoDoAlvo(const QString& alvo)
{
    // A relative target is resolved against 'xl/', and an absolute one loses its leading slash.
    // 'worksheets/sheet1.xml' and '/xl/worksheets/sheet1.xml' both become
    // 'xl/worksheets/sheet1.xml'.
    QString caminho = alvo.startsWith(QLatin1Char('/')) ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
    // "xl/../x" forms are rare but legal.
    QStringList partes;
    for (const QString& p : caminho.split(QLatin1Char('/'))) {
        // '..' drops the previous part and '.' is skipped, so the target '../sheets/a.xml' becomes
        // 'sheets/a.xml'.
        if (p == QLatin1String(".."))
            partes.removeLast();
        else if (p != QLatin1String("."))
            partes << p;
    }
    return partes.join(QLatin1Char('/'));
}

Pasta lerPasta(const Pacote& pacote)
{
    QHash<QString, QString> alvos;
    {
        // Relationships are read first into an Id-to-path map, which the sheet elements of
        // workbook.xml refer to; the scope closes this entry before workbook.xml is opened.
        XmlDaEntrada rels(pacote, QStringLiteral("xl/_rels/workbook.xml.rels"));
        while (rels.proximo() != QXmlStreamReader::EndDocument)
            if (rels.inicio("Relationship"))
                alvos.insert(atributo(rels.xml(), "Id"), caminhoDoAlvo(atributo(rels.xml(), "Target")));
    }
    Pasta pasta;
    XmlDaEntrada wb(pacote, QStringLiteral("xl/workbook.xml"));
    while (wb.proximo() != QXmlStreamReader::EndDocument) {
        if (wb.inicio("workbookPr")) {
            const QString d = atributo(wb.xml(), "date1904");
            // Only '1' or 'true' selects the 1904 date system; without the attribute the 1900
            // system is used.
            pasta.data1904 = d == QLatin1String("1") || d == QLatin1String("true");
        } else if (wb.inicio("sheet")) {
            const QString id = atributo(wb.xml(), "id");   // r:id
            const QString alvo = alvos.value(id);
            // A sheet whose relationship is missing is left out. The others keep their order in
            // workbook.xml.
            if (!alvo.isEmpty())
                pasta.folhas << Folha{atributo(wb.xml(), "name"), alvo};
        }
    }
    return pasta;
}

QStringList lerTextosCompartilhados(const Pacote& pacote)
{
    QStringList textos;
    // Without shared strings the list is empty, and every 's' cell then reads as null.
    if (!pacote.tem(QStringLiteral("xl/sharedStrings.xml")))
        return textos;
    XmlDaEntrada sst(pacote, QStringLiteral("xl/sharedStrings.xml"));
    QString atual;
    int foneticos = 0;   // text of phonetic runs is not part of the value
    bool emTexto = false;
    // Text is gathered token by token: an element may be split between two chunks.
    while (sst.proximo() != QXmlStreamReader::EndDocument) {
        // Each si adds exactly one entry, so list positions match the indices that 's' cells give.
        // The text of several runs in one si is joined.
        if (sst.inicio("si"))
            atual.clear();
        else if (sst.inicio("rPh"))
            ++foneticos;
        else if (sst.fim("rPh"))
            --foneticos;
        else if (sst.inicio("t"))
            emTexto = foneticos == 0;
        else if (sst.fim("t"))
            emTexto = false;
        else if (emTexto && sst.xml().isCharacters())
            atual += sst.xml().text();
        else if (sst.fim("si"))
            textos << atual;
    }
    return textos;
}

enum class FormatoNumero { Numero, Data, Hora, DataHora };

FormatoNumero classificarFormato(const QString& codigo)
{
    // The code is scanned for date and time letters outside quoted text, escaped characters and
    // bracketed sections.
    bool data = false, hora = false, mes = false;
    bool aspas = false;
    for (int i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i);
        if (c == QLatin1Char('"')) {
            aspas = !aspas;
            continue;
        }
        if (aspas)
            continue;
        // A backslash, '_' or '*' makes the next character a literal, so a backslash followed by d
        // does not count as a day.
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // A bracketed section counts only as an elapsed hour, minute or second ('[h]', '[mm]'
            // and so on). Others, such as '[Red]', are skipped whole, so their letters are not
            // read as date parts. An unclosed bracket ends the scan.
            const int fim = codigo.indexOf(QLatin1Char(']'), i);
            const QString dentro = codigo.mid(i + 1, fim < 0 ? -1 : fim - i - 1).toLower();
            if (dentro == QLatin1String("h") || dentro == QLatin1String("hh") || dentro == QLatin1String("mm")
                || dentro == QLatin1String("ss"))
                hora = true;
            i = fim < 0 ? codigo.size() : fim;
            continue;
        }
        switch (c.toLower().unicode()) {
        case 'y':
        case 'd':
            data = true;
            break;
        case 'h':
        case 's':
            hora = true;
            break;
        case 'm':
            mes = true;
            break;
        default:
            break;
        }
    }
    // 'm' means month only when no hour or second letter appears: 'dd/mm/yyyy' and 'mmm yyyy' are
    // dates, while 'hh:mm' and 'mm:ss' are times.
    if (mes && !hora)
        data = true;
    if (data && hora)
        return FormatoNumero::DataHora;
    if (data)
        return FormatoNumero::Data;
    if (hora)
        return FormatoNumero::Hora;
    return FormatoNumero::Numero;
}

FormatoNumero formatoEmbutido(int id)
{
    // Built-in ids are classified by fixed ranges; any id outside them is a plain number.
    if (id >= 14 && id <= 17)
        return FormatoNumero::Data;
    if (id == 22)
        return FormatoNumero::DataHora;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return FormatoNumero::Hora;
    return FormatoNumero::Numero;
}

// The number format of each cell style, by its index.
QList<FormatoNumero> lerEstilos(const Pacote& pacote)
{
    QList<FormatoNumero> estilos;
    if (!pacote.tem(QStringLiteral("xl/styles.xml")))
        return estilos;
    QHash<int, FormatoNumero> proprios;
    XmlDaEntrada st(pacote, QStringLiteral("xl/styles.xml"));
    bool emCelulas = false;
    while (st.proximo() != QXmlStreamReader::EndDocument) {
        if (st.inicio("numFmt")) {
            // A custom format overrides the built-in meaning of its id, but only if its numFmt
            // appears in the entry before the xf that uses it.
            proprios.insert(atributo(st.xml(), "numFmtId").toInt(), classificarFormato(atributo(st.xml(), "formatCode")));
        } else if (st.inicio("cellXfs")) {
            // Only the xf elements inside cellXfs are cell styles, and the list position of each
            // is the index that a cell's 's' attribute gives.
            emCelulas = true;
        } else if (st.fim("cellXfs")) {
            emCelulas = false;
        } else if (emCelulas && st.inicio("xf")) {
            const int id = atributo(st.xml(), "numFmtId").toInt();
            estilos << proprios.value(id, formatoEmbutido(id));
        }
    }
    return estilos;
}

int colunaDaReferencia(const QString& ref)
{
    // Letters are read in base 26 with A = 1, stopping at the first non-letter, and the result is
    // made 0-based. 'C10' gives 3 - 1 = 2, and 'AB12' gives 1 * 26 + 2 = 28, so 27. A reference
    // with no letters gives -1.
    int coluna = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        coluna = coluna * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return coluna - 1;
}

QVariant dataDeSerial(double serial, bool data1904, FormatoNumero formato)
{
    // The integer part counts days and the fraction is the time of day: 2.75 is day 2 with
    // 64,800,000 ms, which is 18:00.
    double dias = std::floor(serial);
    qint64 ms = qRound64((serial - dias) * 86400000.0);
    // A fraction that rounds up to a full day carries into the next day, so the time stays below
    // 24:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        dias += 1;
    }
    // 1900 system: serial 60 is the 29 February 1900 that never was.
    QDate base = data1904 ? QDate(1904, 1, 1) : (serial < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    const QDate data = base.addDays(qint64(dias));
    const QTime hora = QTime::fromMSecsSinceStartOfDay(int(ms));
    // A time format keeps only the time and a date format only the date. A date-time format
    // returns both as a UTC date-time.
    switch (formato) {
    case FormatoNumero::Data:
        return data;
    case FormatoNumero::Hora:
        return hora;
    default:
        return DataHoraStaged(data, hora);
    }
}

class LeitorXlsx : public LeitorLinhasPlanilha {
public:
    LeitorXlsx(const QString& arquivo, const QString& planilha) : pacote_(arquivo)
    {
        const Pasta pasta = lerPasta(pacote_);
        data1904_ = pasta.data1904;
        // The entry of the sheet with exactly this name is used; if names repeat, the last match
        // is kept.
        QString entrada;
        for (const Folha& f : pasta.folhas)
            if (f.nome == planilha)
                entrada = f.entrada;
        if (entrada.isEmpty())
            throw StagedError(QStringLiteral("A planilha '%1' não existe no arquivo '%2'.").arg(planilha, nomeArquivo(arquivo)));
        // Shared strings and styles are loaded in full before the sheet is opened, so each row can
        // be converted as it is read.
        textos_ = lerTextosCompartilhados(pacote_);
        estilos_ = lerEstilos(pacote_);
        folha_ = std::make_unique<XmlDaEntrada>(pacote_, entrada);
        // The used range comes before the cells; read up to it (or to the first row).
        while (folha_->proximo() != QXmlStreamReader::EndDocument) {
            if (folha_->inicio("dimension")) {
                const QString ref = atributo(folha_->xml(), "ref");
                // The declared column count is the last column of the used range plus one:
                // 'A1:D20' gives 4, and a lone 'B2' gives 2. Without a dimension element it stays
                // 0.
                colunas_ = colunaDaReferencia(ref.section(QLatin1Char(':'), -1)) + 1;
            } else if (folha_->inicio("sheetData")) {
                // Stopping at sheetData leaves the stream where proxima starts reading rows.
                break;
            }
        }
    }

    int colunasDeclaradas() const override { return colunas_; }

    std::optional<QVariantList> proxima() override
    {
        QVariantList linha;
        bool emLinha = false;
        int coluna = -1;
        QString tipo, valor, estilo;
        bool temValor = false;
        for (;;) {
            const auto token = folha_->proximo();
            if (token == QXmlStreamReader::EndDocument)
                return std::nullopt;
            // Row numbers in the XML are ignored, so rows absent from the file produce no empty
            // rows.
            if (folha_->inicio("row")) {
                emLinha = true;
                linha.clear();
                coluna = -1;
            } else if (emLinha && folha_->inicio("c")) {
                const QString ref = atributo(folha_->xml(), "r");
                // A cell with no reference goes just after the previous cell; one with a reference
                // goes to the column it names.
                coluna = ref.isEmpty() ? coluna + 1 : colunaDaReferencia(ref);
                tipo = atributo(folha_->xml(), "t");
                estilo = atributo(folha_->xml(), "s");
                valor.clear();
                temValor = false;
            } else if (emLinha && (folha_->inicio("v") || folha_->inicio("t"))) {
                // 'v' holds a cell's value and 't' the text of an inline string. Text split over
                // several tokens is joined, and capturando_ carries this state between tokens.
                capturando_ = true;
                temValor = true;
            } else if (folha_->fim("v") || folha_->fim("t")) {
                capturando_ = false;
            } else if (capturando_ && folha_->xml().isCharacters()) {
                valor += folha_->xml().text();
            } else if (emLinha && folha_->fim("c")) {
                // Cells go to their own column, with nulls padding any gap, so a row's length is
                // its last filled column plus one rather than colunasDeclaradas. Columns from
                // 16384 on are dropped.
                if (coluna >= 0 && coluna < 16384) {
                    while (linha.size() <= coluna)
                        linha << QVariant();
                    linha[coluna] = temValor ? valorDaCelula(tipo, valor, estilo) : QVariant();
                }
            } else if (folha_->fim("row")) {
                return linha;
            } else if (folha_->fim("sheetData")) {
                // The end of the cell data ends the rows even if more XML follows.
                return std::nullopt;
            }
        }
    }

private:
    QVariant valorDaCelula(const QString& tipo, const QString& valor, const QString& estilo) const
    {
        // 's' is an index into the shared strings; an index out of range gives null.
        if (tipo == QLatin1String("s")) {
            const int i = valor.toInt();
            return i >= 0 && i < textos_.size() ? QVariant(textos_[i]) : QVariant();
        }
        if (tipo == QLatin1String("str") || tipo == QLatin1String("inlineStr"))
            return valor;
        // A boolean is true for '1' or 'true' in any case, and false for anything else. Error
        // cells become null.
        if (tipo == QLatin1String("b"))
            return valor.trimmed() == QLatin1String("1") || valor.trimmed().toLower() == QLatin1String("true");
        if (tipo == QLatin1String("e"))
            return {};
        if (tipo == QLatin1String("d")) {
            const auto d = LerDataHoraIso(valor);
            // An ISO 'd' value at midnight is returned as a bare date, the form in which
            // ValorParaArmazenar stores midnight.
            if (d)
                return d->time() == QTime(0, 0) ? QVariant(d->date()) : QVariant(*d);
            return valor;
        }
        bool ok = false;
        // Any other cell is parsed as a C-locale number; if it is not a number, its text is kept.
        const double numero = QLocale::c().toDouble(valor.trimmed(), &ok);
        if (!ok)
            return valor;
        const int s = estilo.toInt();
        const FormatoNumero formato = s >= 0 && s < estilos_.size() ? estilos_[s] : FormatoNumero::Numero;
        // A number becomes a date or time only if its style's format says so and it is not
        // negative; a missing or out-of-range style means a plain number. For example, '45000.5'
        // with a date-time style becomes the day 45000 days after the base, at 12:00.
        if (formato != FormatoNumero::Numero && numero >= 0)
            return dataDeSerial(numero, data1904_, formato);
        return numero;
    }

    Pacote pacote_;
    bool data1904_ = false;
    QStringList textos_;
    QList<FormatoNumero> estilos_;
    std::unique_ptr<XmlDaEntrada> folha_;
    int colunas_ = 0;
    bool capturando_ = false;
};

}  // namespace

QStringList PlanilhasXlsx(const QString& arquivo)
{
    // Opens the package only to list the sheet names in workbook order.
    const Pacote pacote(arquivo);
    QStringList nomes;
    for (const Folha& f : lerPasta(pacote).folhas)
        nomes << f.nome;
    return nomes;
}

std::unique_ptr<LeitorLinhasPlanilha> AbrirPlanilhaXlsx(const QString& arquivo, const QString& planilha)
{
    return std::make_unique<LeitorXlsx>(arquivo, planilha);
}
