/*
 * Reads one field of the current row for scripts, through a query or through a held record. Both
 * adapters find the field by name and pass it through ValorCampoParaScript, which turns a value
 * the driver gave as text for a Double, Float, LongLong or Int field back into a number.
 */
#include "engine/script/script_dataset.h"

#include <QSqlField>

QVariant ValorCampoParaScript(const QSqlField& campo)
{
    const QVariant v = campo.value();
    // A null value, or one that is not text, is returned as it is; only text is parsed again.
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    switch (campo.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);   // high-precision text uses "." always
        // A text that does not parse, such as "1,5" for a Double, comes back as the original text
        // rather than as zero.
        return ok ? QVariant(d) : v;
    }
    case QMetaType::LongLong:
    case QMetaType::Int: {
        bool ok = false;
        const qlonglong i = v.toString().toLongLong(&ok);
        return ok ? QVariant(i) : v;
    }
    default: return v;
    }
}

bool QueryDataSet::valorCampo(const QString& nome, QVariant& valor) const
{
    const QSqlRecord r = consulta_.record();
    const int i = r.indexOf(nome);
    if (i < 0)
        return false;
    valor = ValorCampoParaScript(r.field(i));
    return true;
}

bool RecordDataSet::valorCampo(const QString& nome, QVariant& valor) const
{
    const int i = registro_.indexOf(nome);
    if (i < 0)
        return false;
    valor = ValorCampoParaScript(registro_.field(i));
    return true;
}
