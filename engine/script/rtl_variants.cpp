// Variant routines of the run-time library.
#include "engine/script/natives.h"
#include "engine/script/variant_rules.h"

namespace script {

// Appends each Variant query as its declaration text paired with a native that receives the
// runtime, the argument array and the argument count. Each native reads only a[0], plus a[1] for
// the default, so it relies on the declaration's parameter count.
void RegistrarRotinasVariant(std::vector<DeclaracaoNativa>& d)
{
    d.push_back({"function VarIsNull(const V: Variant): Boolean;",
                 [](Runtime&, Value* a, int) { return Value::boolean(a[0].k == VK::Null); }});
    d.push_back({"function VarIsEmpty(const V: Variant): Boolean;",
                 [](Runtime&, Value* a, int) { return Value::boolean(a[0].k == VK::Empty); }});
    // Tests the same kind as VarIsEmpty, so the two answer alike for every value.
    d.push_back({"function VarIsClear(const V: Variant): Boolean;",
                 [](Runtime&, Value* a, int) { return Value::boolean(a[0].k == VK::Empty); }});
    d.push_back({"function VarIsStr(const V: Variant): Boolean;",
                 [](Runtime&, Value* a, int) { return Value::boolean(a[0].k == VK::Str || a[0].k == VK::Char); }});
    d.push_back({"function VarIsNumeric(const V: Variant): Boolean;", [](Runtime&, Value* a, int) {
                     // Bool counts as numeric here, while Char counts as a string in VarIsStr.
                     return Value::boolean(a[0].k == VK::Int || a[0].k == VK::Float || a[0].k == VK::Bool);
                 }});
    d.push_back({"function VarType(const V: Variant): Integer;", [](Runtime&, Value* a, int) {
                     switch (a[0].k) {
                     case VK::Empty: return Value::integer(0);
                     case VK::Null: return Value::integer(1);
                     case VK::Bool: return Value::integer(11);
                     // An Int inside the signed 32-bit range reports 3 and a wider one reports 20:
                     // 5000000000 gives 20, while -2147483648 still gives 3.
                     case VK::Int: return Value::integer(a[0].i >= -2147483648LL && a[0].i <= 2147483647LL ? 3 : 20);
                     case VK::Float: return Value::integer(5);
                     case VK::Date: return Value::integer(7);
                     // Str, Char and every kind not listed above all report 256.
                     default: return Value::integer(256);
                     }
                 }});
    d.push_back({"function VarToStrDef(const V: Variant; const ADefault: string): string;", [](Runtime& rt, Value* a, int) {
                     // A Null or Empty V returns the default text unchanged; any other value goes
                     // through VarToStr with the run's regional settings.
                     return a[0].isNullOrEmpty() ? Value::string(a[1].s) : Value::string(VarToStr(a[0], rt.regional));
                 }});
    d.push_back({"function VarToDateTime(const V: Variant): TDateTime;",
                 [](Runtime& rt, Value* a, int) { return Value::floating(VarAsDateTime(a[0], rt.regional)); }});
}

}   // namespace script
