/*
 * Deep-copies static arrays and records, and sizes that copy before it is made. Both functions
 * walk the items recursively and descend only into arrays and records that are not dynamic.
 * Dynamic arrays therefore stay shared references and add no bytes.
 */
#include "engine/script/script_value.h"

#include "engine/script/script_limits.h"

namespace script {

Value CopiarAgregado(const Value& v)
{
    if ((v.k != VK::Array && v.k != VK::Record) || !v.agg || v.agg->dynamic)
        return v;
    auto copia = std::make_shared<Aggregate>(*v.agg);
    for (Value& item : copia->items)
        if (item.k == VK::Array || item.k == VK::Record)
            item = CopiarAgregado(item);
    return MakeAggregate(v.k, std::move(copia));
}

qint64 BytesDaCopia(const Value& v)
{
    if ((v.k != VK::Array && v.k != VK::Record) || !v.agg || v.agg->dynamic)
        return 0;
    qint64 bytes = BytesArray(qint64(v.agg->items.size()));
    for (const Value& item : v.agg->items)
        bytes += BytesDaCopia(item);
    return bytes;
}

}   // namespace script
