#include "engine/script/qt_values.h"

#include "common/text/datetime_format.h"

#include <QDateTime>

namespace script {

Value ValorDeQVariant(const QVariant& v)
{
    // Both tests are needed, so that a typed null, such as a null field value, becomes Null and
    // not 0 or an empty string.
    if (!v.isValid() || v.isNull())
        return Value::null();
    switch (v.typeId()) {
    case QMetaType::Bool: return Value::boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return Value::integer(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Value::floating(v.toDouble());
    case QMetaType::QDate: return Value::date(DataDeQt(v.toDate()));
    case QMetaType::QTime: return Value::date(HoraDeQt(v.toTime()));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return Value::date(DataHoraDeQt(dt));
    }
    case QMetaType::QByteArray: return Value::string(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QString: return Value::string(v.toString());
    case QMetaType::QChar: return Value::string(QString(v.toChar()));
    // Any type without a case becomes whatever toString yields, which may be an empty string.
    default: return Value::string(v.toString());
    }
}

QVariant QVariantDeValor(const Value& v)
{
    switch (v.k) {
    // A Bool keeps its flag in i, so any non-zero value reads as true.
    case VK::Bool: return QVariant(v.i != 0);
    case VK::Int: return QVariant(qlonglong(v.i));
    case VK::Float: return QVariant(v.d);
    case VK::Date: return QVariant(DataHoraParaQt(v.d));
    case VK::Str: return QVariant(v.s);
    // A Char holds its UTF-16 code in i and leaves as a one-character string.
    case VK::Char: return QVariant(QString(QChar(char16_t(v.i))));
    default: return QVariant();
    }
}

}   // namespace script
