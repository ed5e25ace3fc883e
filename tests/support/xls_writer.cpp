// Minimal BIFF8 workbook in a version 3 compound file: 512-byte sectors, the Workbook
// stream first, then one directory sector, then the FAT. The stream is padded past the
// 4096-byte mini-stream cut-off so that no mini FAT is needed; readers treat the zero
// padding after the last EOF record as the end of the stream.
#include "tests/support/spreadsheet_writers.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QtEndian>
#include <stdexcept>

namespace {

// These are the compound-file sector markers: end of a chain, a free sector, and a sector that
// holds the FAT itself.
constexpr quint32 kFimCadeia = 0xFFFFFFFE;
constexpr quint32 kLivre = 0xFFFFFFFF;
constexpr quint32 kSetorFat = 0xFFFFFFFD;
// The globals write fifteen style XFs (indexes 0-14), then the general, date and date-time cell
// XFs, which therefore sit at indexes 15, 16 and 17.
constexpr quint16 kXfGeral = 15, kXfData = 16, kXfDataHora = 17;

// A little-endian byte appender: wider values are split into u8 writes, low byte first, so the
// output does not depend on the host.
class Bytes {
public:
    void u8(quint8 v) { b_.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xFF));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    // Writes the IEEE 754 bit pattern of the double, low 32 bits first.
    void f64(double v)
    {
        quint64 bits;
        memcpy(&bits, &v, 8);
        u32(quint32(bits & 0xFFFFFFFF));
        u32(quint32(bits >> 32));
    }
    // Writes UTF-16 code units with no length and no terminator; callers write the count
    // themselves.
    void utf16(const QString& s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }
    void bytes(const QByteArray& b) { b_.append(b); }
    void zeros(int n) { b_.append(QByteArray(n, '\0')); }
    QByteArray& dados() { return b_; }
    int size() const { return int(b_.size()); }

private:
    QByteArray b_;
};

// A record is its type, the body length and the body; bodies over 8224 bytes, the BIFF8 limit,
// throw instead of being split.
void registro(Bytes& s, quint16 tipo, const QByteArray& corpo)
{
    if (corpo.size() > 8224)
        throw std::runtime_error("BIFF record too large for the test writer");
    s.u16(tipo);
    s.u16(quint16(corpo.size()));
    s.bytes(corpo);
}

// The body holds BIFF8 version 0x0600 and the substream kind (0x0005 for the globals, 0x0010 for a
// sheet below); the remaining fields are written as fixed values.
QByteArray bof(quint16 tipo)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(tipo);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b.dados();
}

// Every XF uses font 0; only the number format and the style flag vary.
QByteArray xf(quint16 formato, bool estilo)
{
    Bytes b;
    b.u16(0);                          // font
    b.u16(formato);                    // number format
    b.u16(estilo ? 0xFFF5 : 0x0001);   // style XF / locked cell XF
    b.u16(0x0020);
    b.u16(0);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    return b.dados();
}

// Days since 1899-12-30 plus the elapsed fraction of the day; 1900-01-01 12:00 gives 2 + 0.5 =
// 2.5.
double serialExcel(const QDateTime& d)
{
    const double dias = double(QDate(1899, 12, 30).daysTo(d.date()));
    return dias + double(d.time().msecsSinceStartOfDay()) / 86400000.0;
}

QByteArray celula(quint16 linha, quint16 coluna, const QVariant& v, QHash<QString, quint32>& sst, QStringList& textos,
                  quint16& tipo)
{
    Bytes b;
    b.u16(linha);
    b.u16(coluna);
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        const QString s = v.toString();
        if (!sst.contains(s)) {
            sst.insert(s, quint32(textos.size()));
            textos << s;
        }
        tipo = 0x00FD;   // LABELSST
        b.u16(kXfGeral);
        b.u32(sst.value(s));
        break;
    }
    case QMetaType::Bool:
        tipo = 0x0205;   // BOOLERR
        b.u16(kXfGeral);
        b.u8(v.toBool() ? 1 : 0);
        // A second byte of 0 marks the value as a boolean rather than an error code.
        b.u8(0);
        break;
    case QMetaType::QDate:
        tipo = 0x0203;   // NUMBER
        b.u16(kXfData);
        b.f64(serialExcel(QDateTime(v.toDate(), QTime(0, 0))));
        break;
    case QMetaType::QDateTime:
        tipo = 0x0203;
        b.u16(kXfDataHora);
        b.f64(serialExcel(v.toDateTime()));
        break;
    default:
        tipo = 0x0203;
        b.u16(kXfGeral);
        b.f64(v.toDouble());
        break;
    }
    return b.dados();
}

// Sheets are built first so that their sizes are known; the globals then go in front of them.
QByteArray fluxoWorkbook(const QList<PlanilhaTeste>& planilhas)
{
    // Sheet substreams first (their offsets are needed by the globals' BOUNDSHEET records).
    QHash<QString, quint32> sst;
    QStringList textos;
    QList<QByteArray> folhas;
    for (const PlanilhaTeste& p : planilhas) {
        Bytes s;
        registro(s, 0x0809, bof(0x0010));
        // DIMENSIONS stores the row and column limits as one past the last index: 3 rows of at
        // most 2 values give rows 0..3 and columns 0..2.
        int colunas = 0;
        for (const QVariantList& l : p.linhas)
            colunas = qMax(colunas, int(l.size()));
        Bytes dim;
        dim.u32(0);
        dim.u32(quint32(p.linhas.size()));
        dim.u16(0);
        dim.u16(quint16(colunas));
        dim.u16(0);
        registro(s, 0x0200, dim.dados());
        for (int r = 0; r < p.linhas.size(); ++r)
            for (int c = 0; c < p.linhas[r].size(); ++c) {
                const QVariant& v = p.linhas[r][c];
                // Invalid and null variants write no record, so that cell stays empty.
                if (!v.isValid() || v.isNull())
                    continue;
                quint16 tipo = 0;
                const QByteArray corpo = celula(quint16(r), quint16(c), v, sst, textos, tipo);
                registro(s, tipo, corpo);
            }
        registro(s, 0x000A, {});
        folhas << s.dados();
    }

    // The lambda takes the offsets as a parameter so that it can run twice: once to measure the
    // globals, once to write them.
    auto globais = [&](const QList<quint32>& posicoes) {
        Bytes g;
        registro(g, 0x0809, bof(0x0005));
        Bytes cp;
        cp.u16(0x04B0);   // UTF-16
        registro(g, 0x0042, cp.dados());
        Bytes dm;
        dm.u16(0);   // 1900 date system
        registro(g, 0x0022, dm.dados());
        for (int i = 0; i < 15; ++i)
            registro(g, 0x00E0, xf(0, true));
        registro(g, 0x00E0, xf(0, false));
        registro(g, 0x00E0, xf(14, false));   // d/m/yyyy
        registro(g, 0x00E0, xf(22, false));   // d/m/yyyy h:mm
        // Each BOUNDSHEET record holds the byte offset of its sheet's BOF inside the stream, then
        // the name length and the name in UTF-16.
        for (int i = 0; i < planilhas.size(); ++i) {
            Bytes bs;
            bs.u32(posicoes.value(i));
            bs.u8(0);   // visible
            bs.u8(0);   // worksheet
            bs.u8(quint8(planilhas[i].nome.size()));
            bs.u8(1);   // UTF-16 characters
            bs.utf16(planilhas[i].nome);
            registro(g, 0x0085, bs.dados());
        }
        Bytes t;
        t.u32(quint32(textos.size()));
        t.u32(quint32(textos.size()));
        // Every string is written with its length and the UTF-16 flag 1.
        for (const QString& s : textos) {
            t.u16(quint16(s.size()));
            t.u8(1);
            t.utf16(s);
        }
        registro(g, 0x00FC, t.dados());
        registro(g, 0x000A, {});
        return g.dados();
    };
    // The size of the globals does not depend on the offsets: compute it once, then fill them in.
    QList<quint32> posicoes;
    // The first sheet starts right after the globals and each later sheet right after the one
    // before it; globals of 600 bytes and sheets of 200 and 300 bytes give offsets 600 and 800.
    quint32 pos = quint32(globais(QList<quint32>(planilhas.size(), 0)).size());
    for (const QByteArray& f : folhas) {
        posicoes << pos;
        pos += quint32(f.size());
    }
    QByteArray fluxo = globais(posicoes);
    for (const QByteArray& f : folhas)
        fluxo += f;
    // Padding to 4608 bytes, nine sectors, keeps the stream above the 4096-byte cut-off that would
    // otherwise put it in the mini stream.
    if (fluxo.size() <= 4096)
        fluxo.append(QByteArray(4608 - fluxo.size(), '\0'));
    return fluxo;
}

// Builds a 128-byte directory entry. The name is padded to 64 bytes, and the name length counts
// the terminator, so "Workbook" gives 18; unused entries get 0.
QByteArray entradaDiretorio(const QString& nome, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho)
{
    Bytes e;
    e.utf16(nome);
    e.zeros(64 - nome.size() * 2);
    e.u16(nome.isEmpty() ? 0 : quint16((nome.size() + 1) * 2));
    e.u8(tipo);
    e.u8(1);   // black
    e.u32(kLivre);
    e.u32(kLivre);
    e.u32(filho);
    e.zeros(16);   // CLSID
    e.u32(0);
    e.zeros(16);   // times
    e.u32(inicio);
    e.u32(tamanho);
    e.u32(0);
    return e.dados();
}

QByteArray arquivoComposto(const QByteArray& workbook)
{
    // Rounds up to whole 512-byte sectors: 4608 bytes give 9.
    const quint32 setoresFluxo = quint32((workbook.size() + 511) / 512);
    quint32 setoresFat = 1;
    // Each FAT sector maps 128 sectors and must cover the stream, the directory and the FAT
    // itself; 9 stream sectors need 9 + 1 + 1 = 11 ≤ 128, so one FAT sector.
    while ((setoresFluxo + 1 + setoresFat) > setoresFat * 128)
        ++setoresFat;
    // The header has room for only 109 FAT sector numbers, and no DIFAT sectors are written.
    if (setoresFat > 109)
        throw std::runtime_error("workbook too large for the test writer");
    // Layout: the stream starts at sector 0, the directory follows it, and the FAT sectors come
    // last.
    const quint32 setorDiretorio = setoresFluxo;
    const quint32 primeiroFat = setoresFluxo + 1;

    Bytes cab;
    // This is the compound-file signature; after it come version 3, byte order 0xFFFE, 512-byte
    // sectors (shift 9) and 64-byte mini sectors (shift 6), with no mini FAT and no DIFAT chain.
    cab.bytes(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    cab.zeros(16);
    cab.u16(0x003E);
    cab.u16(0x0003);
    cab.u16(0xFFFE);
    cab.u16(9);
    cab.u16(6);
    cab.zeros(6);
    cab.u32(0);
    cab.u32(setoresFat);
    cab.u32(setorDiretorio);
    cab.u32(0);
    cab.u32(4096);
    cab.u32(kFimCadeia);
    cab.u32(0);
    cab.u32(kFimCadeia);
    cab.u32(0);
    // The header's 109-slot array lists the FAT sectors and marks every other slot free.
    for (quint32 i = 0; i < 109; ++i)
        cab.u32(i < setoresFat ? primeiroFat + i : kLivre);

    QByteArray fluxo = workbook;
    // Pads the stream to a sector boundary so that the directory starts on its own sector.
    fluxo.append(QByteArray(int(setoresFluxo * 512 - quint32(workbook.size())), '\0'));

    Bytes dir;
    // The root entry (type 5) has entry 1, Workbook, as its child and no mini stream; Workbook is
    // a stream (type 2) that starts at sector 0. Two empty entries fill the sector: 4 × 128 = 512.
    dir.bytes(entradaDiretorio(QStringLiteral("Root Entry"), 5, 1, kFimCadeia, 0));
    dir.bytes(entradaDiretorio(QStringLiteral("Workbook"), 2, kLivre, 0, quint32(workbook.size())));
    dir.bytes(entradaDiretorio(QString(), 0, kLivre, kLivre, 0));
    dir.bytes(entradaDiretorio(QString(), 0, kLivre, kLivre, 0));

    // The FAT holds the stream's chain, the directory's one-sector chain, the FAT sectors marked
    // as such, and free entries up to the end of the last FAT sector.
    Bytes fat;
    for (quint32 i = 0; i < setoresFluxo; ++i)
        fat.u32(i + 1 < setoresFluxo ? i + 1 : kFimCadeia);
    fat.u32(kFimCadeia);   // directory
    for (quint32 i = 0; i < setoresFat; ++i)
        fat.u32(kSetorFat);
    while (fat.size() < int(setoresFat * 512))
        fat.u32(kLivre);

    // The header is 512 bytes (76 + 109 × 4), so sector n starts at byte 512 × (n + 1).
    return cab.dados() + fluxo + dir.dados() + fat.dados();
}

}  // namespace

// Truncates any existing file; failing to open it throws.
void EscreverXls(const QString& caminho, const QList<PlanilhaTeste>& planilhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + caminho).toStdString());
    f.write(arquivoComposto(fluxoWorkbook(planilhas)));
}
