/*
 * Writes a non-indexed Paradox table through pxlib for tests. EscreverParadox turns each
 * CampoParadoxTeste into a pxlib field descriptor with its byte width and creates the file. It
 * then packs each record into a zeroed buffer of the table's record size, field after field at
 * growing offsets, using pxlib's typed put functions. Texts are encoded as Windows-1252 here,
 * dates become day counts and times become milliseconds since midnight. A missing or null value
 * leaves its field's bytes zero.
 */
#include "tests/support/paradox_writer.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QTime>
extern "C" {   // pxlib's header declares no C linkage of its own
#include <paradox.h>
}
#include <stdexcept>

namespace {

constexpr long kDeslocamentoSdn = 1721425;

// Byte width of a field: alpha fields take their declared length, the listed types a fixed width,
// and every other type 4 bytes (long, autoinc, date and time among them).
int tamanhoFixo(char tipo, int tamanho)
{
    switch (tipo) {
    case pxfAlpha:
        return tamanho;
    case pxfShort:
        return 2;
    case pxfLogical:
        return 1;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp:
        return 8;
    default:
        return 4;
    }
}

// pxlib's serial day number minus kDeslocamentoSdn; the date and timestamp cases both use it, so
// they share one day count.
long diasParadox(const QDate& d) { return PX_GregorianToSdn(d.year(), d.month(), d.day()) - kDeslocamentoSdn; }

}  // namespace

void EscreverParadox(const QString& caminho, const QList<CampoParadoxTeste>& campos, const QList<QVariantList>& registros)
{
    pxdoc_t* px = PX_new();
    if (!px)
        throw std::runtime_error("PX_new failed");
    // One descriptor per field, taken from the document's own allocator.
    auto* fields = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * size_t(campos.size()), "campos"));
    for (int i = 0; i < campos.size(); ++i) {
        // Field names go through Latin-1, so characters outside it do not survive.
        fields[i].px_fname = PX_strdup(px, campos[i].nome.toLatin1().constData());
        fields[i].px_ftype = campos[i].tipo;
        fields[i].px_flen = tamanhoFixo(campos[i].tipo, campos[i].tamanho);
        // No field gets a decimal count.
        fields[i].px_fdc = 0;
    }
    // On failure the document is deleted before throwing.
    if (PX_create_file(px, fields, int(campos.size()), QFile::encodeName(caminho).constData(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(px);
        throw std::runtime_error(("PX_create_file failed for " + caminho).toStdString());
    }
    // The table's code page is 1252; texts are converted here rather than by pxlib,
    // whose input conversion did not apply to alpha fields.
    PX_set_parameter(px, "codepage", "1252");
    QStringEncoder cp1252("windows-1252");
    PX_set_tablename(px, "teste");
    // One buffer of the table's record size, reused for every record.
    QByteArray dados(PX_get_recordsize(px), '\0');
    for (const QVariantList& r : registros) {
        // Cleared for each record so that fields skipped below read as empty.
        dados.fill('\0');
        int deslocamento = 0;
        for (int i = 0; i < campos.size(); ++i) {
            char* p = dados.data() + deslocamento;
            const int tamanho = fields[i].px_flen;
            // The offset advances before the value check, so a skipped field still takes its
            // place; widths 10 and 4 put the second field at byte 10.
            deslocamento += tamanho;
            // Rows shorter than the field list leave the trailing fields empty.
            const QVariant v = i < r.size() ? r[i] : QVariant();
            if (!v.isValid() || v.isNull())
                continue;   // zeroed bytes are an empty field
            switch (campos[i].tipo) {
            case pxfAlpha: {
                QByteArray texto = cp1252.encode(v.toString());
                PX_put_data_alpha(px, p, tamanho, texto.data());
                break;
            }
            case pxfShort:
                PX_put_data_short(px, p, tamanho, short(v.toInt()));
                break;
            case pxfLong:
            case pxfAutoInc:
                PX_put_data_long(px, p, tamanho, v.toInt());
                break;
            case pxfCurrency:
            case pxfNumber:
                PX_put_data_double(px, p, tamanho, v.toDouble());
                break;
            case pxfLogical:
                PX_put_data_byte(px, p, tamanho, v.toBool() ? 1 : 0);
                break;
            case pxfDate:
                PX_put_data_long(px, p, tamanho, int(diasParadox(v.toDate())));
                break;
            case pxfTime:
                // Milliseconds since midnight: 01:00:00 gives 3600000.
                PX_put_data_long(px, p, tamanho, v.toTime().msecsSinceStartOfDay());
                break;
            case pxfTimestamp: {
                const QDateTime d = v.toDateTime();
                PX_put_data_double(px, p, tamanho,
                                   double(diasParadox(d.date())) * 86400000.0 + d.time().msecsSinceStartOfDay());
                break;
            }
            default:
                break;
            }
        }
        // On a failed write the file is closed and the document deleted before throwing; earlier
        // records may already be in the file.
        if (PX_put_record(px, dados.data()) < 0) {
            PX_close(px);
            PX_delete(px);
            throw std::runtime_error("PX_put_record failed");
        }
    }
    // Closing finishes the file, and the document is freed after it.
    PX_close(px);
    PX_delete(px);
}
