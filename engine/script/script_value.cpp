#include "engine/script/script_value.h"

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

}   // namespace script
