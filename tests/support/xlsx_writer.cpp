// A small Office Open XML workbook written with libzip: shared strings for texts, style 1
// (built-in format 14) for dates and style 2 (format 22) for date-times.
#include "tests/support/spreadsheet_writers.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamWriter>
#include <list>
#include <stdexcept>
#include <zip.h>

namespace {

// Builds a small .xlsx workbook for tests from a list of sheets, each a grid of QVariant cells.
// Every sheet's XML is rendered first, and that pass fills one table of distinct texts shared by
// all sheets, so sharedStrings.xml can only be written after the sheet loop. Each part is produced
// in memory by xml and added to a libzip archive, which writes everything at zip_close. The s
// attributes set on date cells are positions in the cellXfs list of styles.xml, so the two must
// change together.
QString referencia(int linha, int coluna)
{
    QString letras;
    // Turns a zero-based column into bijective base-26 letters, last letter first. For coluna 27:
    // c=28 gives 'B', then c=27/26=1 gives 'A', then c=0 stops, so the result is "AB"; coluna 25
    // gives "Z".
    for (int c = coluna + 1; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar('A' + (c - 1) % 26));
    // Rows are zero-based too, so (0, 0) becomes "A1".
    return letras + QString::number(linha + 1);
}

double serialExcel(const QDateTime& d)
{
    // Counts whole days from 1899-12-30, then adds the time as a fraction of a day. Date and time
    // are taken as the QDateTime holds them, with no zone conversion. For example, 1900-03-01
    // 12:00 gives 2+31+28 = 61 days plus 0.5, so 61.5.
    return double(QDate(1899, 12, 30).daysTo(d.date())) + double(d.time().msecsSinceStartOfDay()) / 86400000.0;
}

// Runs corpo between the XML declaration (standalone="yes") and the document end, and returns the
// UTF-8 bytes.
QByteArray xml(const std::function<void(QXmlStreamWriter&)>& corpo)
{
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    corpo(w);
    w.writeEndDocument();
    return saida;
}

// kMain is the default namespace of the worksheet, workbook, sst and styleSheet parts. kRel serves
// both as the prefix of relationship types and as the r: namespace in workbook.xml.
const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

}  // namespace

void EscreverXlsx(const QString& caminho, const QList<PlanilhaTeste>& planilhas)
{
    // indices maps each text to its position in textos. textos keeps first-seen order, so that
    // position is also the text's si index in sharedStrings.xml.
    QHash<QString, int> indices;
    QStringList textos;
    QList<QByteArray> folhas;
    for (const PlanilhaTeste& p : planilhas) {
        // The lambda runs at once inside xml, so the references it holds to p, indices and textos
        // are still valid.
        folhas << xml([&](QXmlStreamWriter& w) {
            w.writeStartElement(QStringLiteral("worksheet"));
            w.writeDefaultNamespace(kMain);
            w.writeStartElement(QStringLiteral("sheetData"));
            for (int r = 0; r < p.linhas.size(); ++r) {
                w.writeStartElement(QStringLiteral("row"));
                w.writeAttribute(QStringLiteral("r"), QString::number(r + 1));
                for (int c = 0; c < p.linhas[r].size(); ++c) {
                    const QVariant& v = p.linhas[r][c];
                    // Invalid or null values write no c element. Every written cell carries an
                    // explicit r reference, so these gaps are allowed.
                    if (!v.isValid() || v.isNull())
                        continue;
                    w.writeStartElement(QStringLiteral("c"));
                    w.writeAttribute(QStringLiteral("r"), referencia(r, c));
                    QString valor;
                    switch (v.metaType().id()) {
                    case QMetaType::QString:
                        // Each text is stored once. The values "a", "b", "a" become indices 0, 1
                        // and 0.
                        if (!indices.contains(v.toString())) {
                            indices.insert(v.toString(), int(textos.size()));
                            textos << v.toString();
                        }
                        // t="s" makes the v element hold a shared-string index, not the text
                        // itself.
                        w.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                        valor = QString::number(indices.value(v.toString()));
                        break;
                    case QMetaType::Bool:
                        w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
                        valor = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
                        break;
                    case QMetaType::QDate:
                        w.writeAttribute(QStringLiteral("s"), QStringLiteral("1"));
                        // Style 1 is the second xf in styles.xml (format 14). The time is
                        // midnight, so the serial is a whole number of days.
                        valor = QString::number(serialExcel(QDateTime(v.toDate(), QTime(0, 0))), 'g', 17);
                        break;
                    case QMetaType::QDateTime:
                        // Style 2 is the third xf (format 22). The time of day becomes the
                        // fractional part of the serial.
                        w.writeAttribute(QStringLiteral("s"), QStringLiteral("2"));
                        valor = QString::number(serialExcel(v.toDateTime()), 'g', 17);
                        break;
                    default:
                        // The 'g' format with 17 significant digits keeps enough precision for a
                        // double to read back unchanged.
                        valor = QString::number(v.toDouble(), 'g', 17);
                        break;
                    }
                    w.writeTextElement(QStringLiteral("v"), valor);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            w.writeEndElement();
            w.writeEndElement();
        });
    }

    // A std::list never moves its elements, so each stored QByteArray stays where its constData
    // pointer was handed to libzip.
    std::list<QByteArray> partes;   // libzip reads the buffers when the archive is closed
    int erro = 0;
    // ZIP_TRUNCATE replaces any existing file at caminho. encodeName converts the path to the
    // local file-name encoding.
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        throw std::runtime_error(("cannot create " + caminho).toStdString());
    // Keeps a copy of the content in partes and wraps it without letting libzip free it. If adding
    // fails, the archive is discarded so no partial file is left, and an exception is thrown.
    auto adicionar = [&](const char* nome, const QByteArray& conteudo) {
        partes.push_back(conteudo);
        zip_source_t* fonte = zip_source_buffer(z, partes.back().constData(), zip_uint64_t(partes.back().size()), 0);
        if (!fonte || zip_file_add(z, nome, fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(fonte);
            zip_discard(z);
            throw std::runtime_error("cannot add a part to the test workbook");
        }
    };

    // Declares a content type for every part added below. The per-sheet Override names must match
    // the names used in the sheet loop further down.
    adicionar("[Content_Types].xml", xml([&](QXmlStreamWriter& w) {
                  w.writeStartElement(QStringLiteral("Types"));
                  w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
                  auto def = [&](const char* ext, const char* tipo) {
                      w.writeEmptyElement(QStringLiteral("Default"));
                      w.writeAttribute(QStringLiteral("Extension"), QLatin1String(ext));
                      w.writeAttribute(QStringLiteral("ContentType"), QLatin1String(tipo));
                  };
                  def("rels", "application/vnd.openxmlformats-package.relationships+xml");
                  def("xml", "application/xml");
                  auto over = [&](const QString& parte, const char* tipo) {
                      w.writeEmptyElement(QStringLiteral("Override"));
                      w.writeAttribute(QStringLiteral("PartName"), parte);
                      w.writeAttribute(QStringLiteral("ContentType"), QLatin1String(tipo));
                  };
                  over(QStringLiteral("/xl/workbook.xml"),
                       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
                  for (int i = 0; i < planilhas.size(); ++i)
                      over(QStringLiteral("/xl/worksheets/sheet%1.xml").arg(i + 1),
                           "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
                  over(QStringLiteral("/xl/sharedStrings.xml"),
                       "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
                  over(QStringLiteral("/xl/styles.xml"),
                       "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
                  w.writeEndElement();
              }));
    // The package-level relationship that points readers to the workbook part.
    adicionar("_rels/.rels", xml([&](QXmlStreamWriter& w) {
                  w.writeStartElement(QStringLiteral("Relationships"));
                  w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
                  w.writeEmptyElement(QStringLiteral("Relationship"));
                  w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
                  w.writeAttribute(QStringLiteral("Type"), kRel + QStringLiteral("/officeDocument"));
                  w.writeAttribute(QStringLiteral("Target"), QStringLiteral("xl/workbook.xml"));
                  w.writeEndElement();
              }));
    adicionar("xl/workbook.xml", xml([&](QXmlStreamWriter& w) {
                  w.writeStartElement(QStringLiteral("workbook"));
                  w.writeDefaultNamespace(kMain);
                  w.writeNamespace(kRel, QStringLiteral("r"));
                  w.writeStartElement(QStringLiteral("sheets"));
                  // Sheets keep their input order. Each r:id rId{i+1} must match an Id in
                  // workbook.xml.rels.
                  for (int i = 0; i < planilhas.size(); ++i) {
                      w.writeEmptyElement(QStringLiteral("sheet"));
                      w.writeAttribute(QStringLiteral("name"), planilhas[i].nome);
                      w.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
                      w.writeAttribute(kRel, QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
                  }
                  w.writeEndElement();
                  w.writeEndElement();
              }));
    adicionar("xl/_rels/workbook.xml.rels", xml([&](QXmlStreamWriter& w) {
                  w.writeStartElement(QStringLiteral("Relationships"));
                  w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
                  auto rel = [&](const QString& id, const QString& tipo, const QString& alvo) {
                      w.writeEmptyElement(QStringLiteral("Relationship"));
                      w.writeAttribute(QStringLiteral("Id"), id);
                      w.writeAttribute(QStringLiteral("Type"), kRel + tipo);
                      w.writeAttribute(QStringLiteral("Target"), alvo);
                  };
                  for (int i = 0; i < planilhas.size(); ++i)
                      rel(QStringLiteral("rId%1").arg(i + 1), QStringLiteral("/worksheet"),
                          QStringLiteral("worksheets/sheet%1.xml").arg(i + 1));
                  // The ids rIdS and rIdT do not follow the rId-plus-number pattern, so they
                  // cannot collide with sheet ids.
                  rel(QStringLiteral("rIdS"), QStringLiteral("/sharedStrings"), QStringLiteral("sharedStrings.xml"));
                  rel(QStringLiteral("rIdT"), QStringLiteral("/styles"), QStringLiteral("styles.xml"));
                  w.writeEndElement();
              }));
    // Numbering starts at 1, matching the Override entries and the relationship targets.
    for (int i = 0; i < folhas.size(); ++i)
        adicionar(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1).toUtf8().constData(), folhas[i]);
    adicionar("xl/sharedStrings.xml", xml([&](QXmlStreamWriter& w) {
                  w.writeStartElement(QStringLiteral("sst"));
                  w.writeDefaultNamespace(kMain);
                  // count and uniqueCount are both set to the number of distinct texts, since the
                  // writer does not count how many cells reuse each text.
                  w.writeAttribute(QStringLiteral("count"), QString::number(textos.size()));
                  w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(textos.size()));
                  for (const QString& t : textos) {
                      w.writeStartElement(QStringLiteral("si"));
                      w.writeTextElement(QStringLiteral("t"), t);
                      w.writeEndElement();
                  }
                  w.writeEndElement();
              }));
    adicionar("xl/styles.xml", xml([&](QXmlStreamWriter& w) {
                  w.writeStartElement(QStringLiteral("styleSheet"));
                  w.writeDefaultNamespace(kMain);
                  w.writeStartElement(QStringLiteral("cellXfs"));
                  w.writeAttribute(QStringLiteral("count"), QStringLiteral("3"));
                  // Positions 0, 1 and 2 in cellXfs are the values used in s attributes. Position
                  // 0 uses format 0 and applies to every cell written without an s attribute.
                  for (const char* formato : {"0", "14", "22"}) {
                      w.writeEmptyElement(QStringLiteral("xf"));
                      w.writeAttribute(QStringLiteral("numFmtId"), QLatin1String(formato));
                      w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
                  }
                  w.writeEndElement();
                  w.writeEndElement();
              }));
    // The parts are only compressed and written here. The error text is read before zip_discard
    // frees the archive.
    if (zip_close(z) < 0) {
        const QString e = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        throw std::runtime_error(("cannot write " + caminho + ": " + e).toStdString());
    }
}
