/*
 * Reads a folder of Paradox tables with pxlib. StagedParadoxFolder lists the .db files and maps a
 * written name to a listed one. Its carregar opens the table's .db and optional .mb through
 * TabelaParadox, sends the column list to the sink, then reads the records one by one into a
 * single reused buffer. Each field is decoded by its Paradox type into a QVariant, and empty or
 * unreadable values become null. The table's signature joins the signatures of its .db and .mb
 * files.
 */
#include "dbaccess/staged/staged_paradox.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTime>
#include <cmath>
extern "C" {   // pxlib's header declares no C linkage of its own
#include <paradox.h>
}

namespace {

// Paradox counts days from 1 January of year 1; pxlib converts serial day numbers.
constexpr long kDeslocamentoSdn = 1721425;

// PX_SdnToGregorian fills year, month and day through out-parameters; the zeros are only starting
// values.
QDate dataParadox(long dias)
{
    int a = 0, m = 0, d = 0;
    PX_SdnToGregorian(dias + kDeslocamentoSdn, &a, &m, &d);
    return QDate(a, m, d);
}

// Installed as pxlib's error handler with dados pointing at a table's erro_. Warnings are ignored,
// and only the first error text is kept so later errors do not hide the cause.
void coletarErro(pxdoc_t*, int tipo, const char* mensagem, void* dados)
{
    if (tipo == PX_Warning || !dados)
        return;
    auto* erro = static_cast<QString*>(dados);
    if (erro->isEmpty())
        *erro = QString::fromLocal8Bit(mensagem);
}

// One Paradox table open for reading; closed with the object.
class TabelaParadox {
public:
    TabelaParadox(const QString& arquivo, const QString& arquivoBlob) : arquivo_(arquivo)
    {
        // Passing &erro_ lets coletarErro record this table's error messages for the exceptions
        // thrown below and in ler.
        doc_ = PX_new3(coletarErro, nullptr, nullptr, nullptr, &erro_);
        if (!doc_)
            throw StagedError(QStringLiteral("Não foi possível iniciar a leitura de tabelas Paradox."));
        if (PX_open_file(doc_, QFile::encodeName(arquivo).constData()) < 0) {
            // The message is copied before PX_delete. The destructor does not run when a
            // constructor throws, so the document is freed here by hand.
            const QString e = erro_;
            PX_delete(doc_);
            doc_ = nullptr;
            throw StagedError(QStringLiteral("O arquivo '%1' não é uma tabela Paradox válida: %2")
                                  .arg(QFileInfo(arquivo).fileName(), e));
        }
        // Alpha fields are asked for in UTF-8, which is why valor decodes them with fromUtf8.
        PX_set_targetencoding(doc_, "UTF-8");
        if (!arquivoBlob.isEmpty())
            PX_set_blob_file(doc_, QFile::encodeName(arquivoBlob).constData());
        // The header's DOS code page picks the decoder for memo text; 0 or a missing header falls
        // back to 437, and a name Qt does not know falls back to windows-1252.
        const int pagina = doc_->px_head ? doc_->px_head->px_doscodepage : 0;
        codigoPagina_ = QStringDecoder(QStringLiteral("cp%1").arg(pagina ? pagina : 437).toLatin1().constData());
        if (!codigoPagina_.isValid())
            codigoPagina_ = QStringDecoder("windows-1252");
    }
    ~TabelaParadox()
    {
        if (doc_) {
            PX_close(doc_);
            PX_delete(doc_);
        }
    }
    TabelaParadox(const TabelaParadox&) = delete;
    TabelaParadox& operator=(const TabelaParadox&) = delete;

    QList<StagedColumn> colunas() const
    {
        QList<StagedColumn> lista;
        const int n = PX_get_num_fields(doc_);
        for (int i = 0; i < n; ++i) {
            const pxfield_t* f = PX_get_field(doc_, i);
            StagedColumn c;
            // Field names are converted with the local 8-bit encoding, not the table's code page.
            c.nome = QString::fromLocal8Bit(f->px_fname);
            switch (f->px_ftype) {
            case pxfAlpha:
                c.tipo = TipoCampoStaged::Texto;
                c.tamanho = f->px_flen;
                break;
            case pxfDate:
                c.tipo = TipoCampoStaged::Data;
                break;
            case pxfShort:
                c.tipo = TipoCampoStaged::InteiroPequeno;
                break;
            case pxfLong:
                c.tipo = TipoCampoStaged::Inteiro;
                break;
            case pxfAutoInc:
                c.tipo = TipoCampoStaged::AutoIncremento;
                break;
            case pxfCurrency:
                c.tipo = TipoCampoStaged::Moeda;
                break;
            case pxfNumber:
                c.tipo = TipoCampoStaged::Real;
                break;
            case pxfLogical:
                c.tipo = TipoCampoStaged::Logico;
                break;
            case pxfMemoBLOb:
            case pxfFmtMemoBLOb:
                c.tipo = TipoCampoStaged::Memo;
                break;
            case pxfTime:
                c.tipo = TipoCampoStaged::Hora;
                break;
            case pxfTimestamp:
                c.tipo = TipoCampoStaged::DataHora;
                break;
            // BCD columns are given a fixed precision of 32, with the scale taken from the field's
            // decimal count.
            case pxfBCD:
                c.tipo = TipoCampoStaged::Numerico;
                c.precisao = 32;
                c.escala = f->px_fdc;
                break;
            // Every other field type, including plain binary, OLE, graphic and bytes fields, is
            // reported as Binario.
            default:
                c.tipo = TipoCampoStaged::Binario;
                break;
            }
            lista << c;
        }
        return lista;
    }

    void ler(StagedRowSink& destino)
    {
        const int n = PX_get_num_fields(doc_);
        const int registros = PX_get_num_records(doc_);
        // One buffer of the record size is reused for every record; PX_get_record overwrites it
        // each time.
        QByteArray buffer(PX_get_recordsize(doc_), '\0');
        for (int r = 0; r < registros; ++r) {
            // A failed read stops the whole load with an error. The record number in the message
            // counts from 1, and the text comes from coletarErro.
            if (!PX_get_record(doc_, r, buffer.data()))
                throw StagedError(QStringLiteral("Erro ao ler o registro %1 da tabela '%2': %3")
                                      .arg(r + 1)
                                      .arg(QFileInfo(arquivo_).fileName(), erro_));
            QVariantList valores;
            valores.reserve(n);
            // Fields sit back to back in the record in column order, so each field's offset is the
            // sum of the lengths before it.
            int deslocamento = 0;
            for (int i = 0; i < n; ++i) {
                const pxfield_t* f = PX_get_field(doc_, i);
                valores << valor(f, buffer.data() + deslocamento);
                deslocamento += f->px_flen;
            }
            // One row per record, in the table's stored order, with one value for each column that
            // colunas reported.
            destino.linha(valores);
        }
    }

private:
    // Each pxlib getter returns a positive value only when the field holds data. Anything else,
    // including an empty field, yields an invalid QVariant, which is null to the sink.
    QVariant valor(const pxfield_t* f, char* dados)
    {
        switch (f->px_ftype) {
        case pxfAlpha: {
            char* texto = nullptr;
            if (PX_get_data_alpha(doc_, dados, f->px_flen, &texto) > 0 && texto) {
                const QString s = QString::fromUtf8(texto);
                // Buffers that pxlib allocates are released through the document's own free
                // function, after the bytes have been copied into Qt.
                doc_->free(doc_, texto);
                return s;
            }
            return {};
        }
        case pxfDate: {
            long dias = 0;
            if (PX_get_data_long(doc_, dados, 4, &dias) > 0)
                return dataParadox(dias);
            return {};
        }
        case pxfShort: {
            short v = 0;
            if (PX_get_data_short(doc_, dados, 2, &v) > 0)
                return qint64(v);
            return {};
        }
        case pxfLong:
        case pxfAutoInc: {
            long v = 0;
            if (PX_get_data_long(doc_, dados, 4, &v) > 0)
                return qint64(v);
            return {};
        }
        case pxfCurrency:
        case pxfNumber: {
            double v = 0;
            if (PX_get_data_double(doc_, dados, 8, &v) > 0)
                return v;
            return {};
        }
        case pxfLogical: {
            char v = 0;
            if (PX_get_data_byte(doc_, dados, 1, &v) > 0)
                return v != 0;
            return {};
        }
        case pxfTime: {
            long ms = 0;
            if (PX_get_data_long(doc_, dados, 4, &ms) > 0)
                return QTime::fromMSecsSinceStartOfDay(int(ms % 86400000));
            return {};
        }
        case pxfTimestamp: {
            double ms = 0;
            if (PX_get_data_double(doc_, dados, 8, &ms) > 0) {
                // The timestamp is split into whole days and the milliseconds left over. Example:
                // 86400000*730000 + 3600000 gives day 730000 at 01:00:00.
                const double dias = std::floor(ms / 86400000.0);
                const QDate data = dataParadox(long(dias));
                // Rounding can produce exactly 86400000; the modulo turns that into 0 so the time
                // stays in range.
                const int resto = int(qRound64(ms - dias * 86400000.0) % 86400000);
                return DataHoraStaged(data, QTime::fromMSecsSinceStartOfDay(resto));
            }
            return {};
        }
        case pxfBCD: {
            char* texto = nullptr;
            if (PX_get_data_bcd(doc_, reinterpret_cast<unsigned char*>(dados), f->px_fdc, &texto) > 0 && texto) {
                // pxlib gives the BCD value as text, which is parsed as a double, so digits beyond
                // double precision are lost.
                const double v = QString::fromLatin1(texto).toDouble();
                doc_->free(doc_, texto);
                return v;
            }
            return {};
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
        case pxfBLOb:
        case pxfOLE:
        case pxfGraphic: {
            // Without a .mb file, a blob field of at most 10 bytes returns null without calling
            // pxlib.
            if (!PX_has_blob_file(doc_) && f->px_flen <= 10)
                return {};
            int mod = 0, tamanho = 0;
            char* bloco = nullptr;
            // Graphic fields use their own getter; the other blob kinds share PX_get_data_blob.
            const int rc = f->px_ftype == pxfGraphic
                ? PX_get_data_graphic(doc_, dados, f->px_flen, &mod, &tamanho, &bloco)
                : PX_get_data_blob(doc_, dados, f->px_flen, &mod, &tamanho, &bloco);
            if (rc <= 0 || !bloco)
                return {};
            const QByteArray bytes(bloco, tamanho);
            doc_->free(doc_, bloco);
            // Memo kinds are decoded with the table's code page into text, while binary, OLE and
            // graphic blobs stay as raw bytes.
            if (f->px_ftype == pxfMemoBLOb || f->px_ftype == pxfFmtMemoBLOb)
                return QString(codigoPagina_.decode(bytes));
            return bytes;
        }
        case pxfBytes: {
            char* bytes = nullptr;
            if (PX_get_data_bytes(doc_, dados, f->px_flen, &bytes) > 0 && bytes) {
                // Bytes fields are copied at their full declared length.
                const QByteArray b(bytes, f->px_flen);
                doc_->free(doc_, bytes);
                return b;
            }
            return {};
        }
        default:
            return {};
        }
    }

    QString arquivo_;
    pxdoc_t* doc_ = nullptr;
    QString erro_;
    QStringDecoder codigoPagina_;
};

}  // namespace

StagedParadoxFolder::StagedParadoxFolder(QString pasta) : pasta_(std::move(pasta)) {}

QStringList StagedParadoxFolder::tabelas() const
{
    QStringList nomes;
    const QDir dir(pasta_);
    // Only readable files are listed, sorted by name without regard to case; the suffix test
    // ignores case, so "Vendas.DB" lists as "Vendas".
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (QFileInfo(nome).suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0)
            nomes << QFileInfo(nome).completeBaseName();
    return nomes;
}

std::optional<QString> StagedParadoxFolder::resolver(const QString& nomeEscrito) const
{
    QString nome = nomeEscrito;
    // Example: "Clientes.db" and "Clientes#DB" both become "Clientes" before the case-insensitive
    // lookup among the listed tables.
    if (nome.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) || nome.endsWith(QLatin1String("#db"), Qt::CaseInsensitive))
        nome.chop(3);
    return StagedSource::resolver(nome);
}

QString StagedParadoxFolder::arquivoDaTabela(const QString& tabela, const QString& extensao) const
{
    const QDir dir(pasta_);
    for (const QString& nome : dir.entryList(QDir::Files))
        if (QFileInfo(nome).completeBaseName() == tabela
            && QFileInfo(nome).suffix().compare(extensao, Qt::CaseInsensitive) == 0)
            return dir.filePath(nome);
    return {};
}

QString StagedParadoxFolder::assinatura(const QString& tabela) const
{
    // Both files are part of the signature, so a changed, added or removed .mb renews the staged
    // copy; a missing file contributes an empty part.
    return AssinaturaArquivo(arquivoDaTabela(tabela, QStringLiteral("db"))) + QLatin1Char('|')
        + AssinaturaArquivo(arquivoDaTabela(tabela, QStringLiteral("mb")));
}

void StagedParadoxFolder::carregar(const QString& tabela, StagedRowSink& destino) const
{
    const QString arquivo = arquivoDaTabela(tabela, QStringLiteral("db"));
    if (arquivo.isEmpty())
        throw StagedError(QStringLiteral("A tabela Paradox '%1' não foi encontrada na pasta '%2'.").arg(tabela, pasta_));
    // An empty .mb path makes TabelaParadox read without a blob file. The table closes when t
    // leaves scope, even if reading throws.
    TabelaParadox t(arquivo, arquivoDaTabela(tabela, QStringLiteral("mb")));
    // Columns go to the sink before any row, as StagedRowSink requires.
    destino.colunas(t.colunas());
    t.ler(destino);
}
