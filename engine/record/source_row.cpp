/*
 * Gives the pipeline and field code the current row of a source, read either from an open query or
 * from a field list plus a reader function. Values are read by column index, and byte values of
 * text columns come back as UTF-8 text. Names are looked up exactly first, then trimmed and
 * upper-cased, and numeric text is turned into numbers for scripts.
 */
#include "engine/record/source_row.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_sql_driver.h"
#include "common/text/general_routines.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/fine_fractions.h"
#include "dbaccess/dialect/field_type_mappers.h"

namespace {

// Field code sees numbers as numbers: a NUMERIC fetched at high precision arrives as text
// (always with ".").
QVariant valorParaScript(const QVariant& v, TFieldType tipo)
{
    // Only strings are converted; null and already typed values pass through, and unparsable text
    // stays text (for ftBCD, "12.50" becomes 12.5).
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    bool ok = false;
    switch (tipo) {
    case TFieldType::ftFMTBcd:
    case TFieldType::ftBCD:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle: {
        const double d = v.toString().toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftWord:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
    case TFieldType::ftLongWord:
    case TFieldType::ftAutoInc: {
        const qlonglong i = v.toString().toLongLong(&ok);
        return ok ? QVariant(i) : v;
    }
    default: return v;
    }
}

}  // namespace

LinhaOrigem::LinhaOrigem(const ConnectionQuery& consulta) : consulta_(&consulta)
{
    // Without a connection campos_ stays empty, so indexar builds no index and every name lookup
    // returns -1.
    if (consulta.connection()) {
        campos_ = CamposDaConsulta(consulta.query(), consulta.connection()->database());
        const QString driver = consulta.connection()->database().driverName();
        // The fine-fraction reader is set only for these drivers; for any other it stays empty.
        if (driver == QLatin1String("QPSQL") || driver == QLatin1String("QMYSQL")
            || driver == QLatin1String(kDriverBaseConhecimento))
            fina_ = [&consulta](int i) { return TextoFracaoFina(consulta.query(), i); };
    }
    indexar();
}

LinhaOrigem::LinhaOrigem(TFields campos, std::function<QVariant(int)> leitor)
    : campos_(std::move(campos)), leitor_(std::move(leitor))
{
    indexar();
}

QVariant LinhaOrigem::valor(int indice) const
{
    QVariant v = consulta_ ? consulta_->value(indice) : leitor_(indice);
    // The bound check covers a reader whose index lies past the field list: such bytes are
    // returned unchanged.
    if (v.typeId() == QMetaType::QByteArray && size_t(indice) < texto_.size() && texto_[size_t(indice)])
        return comoTexto(std::move(v));
    return v;
}

QVariant LinhaOrigem::comoTexto(QVariant bytes)
{
    // A null byte value becomes a null QString, so it stays null but typed as text.
    if (bytes.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    if (auto texto = DecodificarUtf8(bytes.toByteArray()))
        return *texto;
    // Bytes that are not valid UTF-8 are returned as they came.
    return bytes;
}

void LinhaOrigem::indexar()
{
    texto_.clear();
    for (int i = 0; i < campos_.size(); ++i) {
        texto_.push_back(EhTipoTexto(campos_.at(i).DataType));
        const QString chave = campos_.at(i).FieldName.trimmed().toUpper();
        // With duplicate names the first column wins: two "id" columns both resolve to the first.
        if (!indices_.contains(chave))
            indices_.insert(chave, i);
        if (!exatos_.contains(campos_.at(i).FieldName))
            exatos_.insert(campos_.at(i).FieldName, i);
    }
}

int LinhaOrigem::indice(const QString& nome) const
{
    // Names usually come as the query reports them: found without building a new text.
    const auto exato = exatos_.constFind(nome);
    if (exato != exatos_.constEnd())
        return *exato;
    // The fallback lets " Nome " find a column reported as NOME.
    return indices_.value(nome.trimmed().toUpper(), -1);
}

bool LinhaOrigem::valorCampo(const QString& nome, QVariant& valor) const
{
    const int i = indice(nome);
    if (i < 0)
        return false;
    // valor decodes text bytes first, so numeric text from byte columns is also converted.
    valor = valorParaScript(this->valor(i), campos_.at(i).DataType);
    return true;
}
