// The Variant rules of the script language, written down once. Every row below is both
// the rule and its test. Regional settings: Brazilian Portuguese (decimal ",").
//
// Conversion of a Variant to a typed value (assignment, parameter, operand):
//   Empty    -> '' / 0 / 0 / False / 0 (30/12/1899)
//   Null     -> an error for every type: "Não foi possível converter Variant do tipo
//               (Null) para o tipo (X)"; VarToStr is the one way to read Null as ''
//   Boolean  -> 'True'/'False'; as a number True is -1 and False 0
//   Integer  -> decimal text; as Boolean not 0 is True
//   Double   -> text with 15 significant digits and the regional decimal separator;
//               as Integer rounded half to even (Round)
//   Date     -> date text, time added when not midnight; as a number the day count
//   String   -> blanks around the text are ignored; a number must use the regional
//               decimal separator (no digit grouping); Integer accepts a text with a
//               fraction (rounded) and "$" hex; Boolean accepts True/False in any case
//               or a number; Date reads the regional short date with optional time
// Arithmetic (+ - * / div mod and or xor shl shr, unary - and not):
//   Null with anything gives Null; Empty counts as 0 ('' for +), Empty with Empty is Empty
//   String + String concatenates; a String with a number or Boolean is read as a number
//   Integer with Integer stays Integer (64 bits); with a Double it is Double; / is Double
//   Date + or - a number is a Date; Date - Date is a Double
//   div and mod work on integers (Doubles rounded first); by 0: "Divisão por zero"
//   and/or/xor of two Booleans are logical, otherwise bitwise on integers
// Comparison (= <> < <= > >=):
//   Null equals only Null; any ordering with Null is False
//   Empty compares as '' against a String and as 0 against anything else
//   numbers compare as numbers; a String against a number is read as a number, and when
//   it is not one both are compared as texts; Strings compare case-sensitively by code;
//   False < True; a Date against a String reads the String as a date when it is one
#include "engine/script/script_value.h"
#include "engine/script/variant_rules.h"

#include "common/text/datetime_format.h"

#include <gtest/gtest.h>

using script::CmpOp;
using script::Value;
using script::VarOp;
using script::VK;

namespace {

const RegionalSettings& Br()
{
    static const RegionalSettings r = RegionalSettings::PtBr();
    return r;
}

Value E() { return Value::empty(); }
Value N() { return Value::null(); }
Value B(bool b) { return Value::boolean(b); }
Value I(qint64 i) { return Value::integer(i); }
Value D(double d) { return Value::floating(d); }
Value S(const char* s) { return Value::string(QString::fromUtf8(s)); }
Value Dt(int a, int m, int d, int h = 0, int n = 0) { return Value::date(*CodificarData(a, m, d) + *CodificarHora(h, n, 0, 0)); }

// A value as a row of the table shows it.
std::string Descrever(const Value& v)
{
    switch (v.kind()) {
    case VK::Empty: return "Empty";
    case VK::Null: return "Null";
    case VK::Bool: return v.i ? "Boolean True" : "Boolean False";
    case VK::Int: return "Integer " + std::to_string(v.i);
    case VK::Float: return "Double " + script::VarToStr(v, Br()).toStdString();
    case VK::Date: return "Date " + script::VarToStr(v, Br()).toStdString();
    case VK::Str: return "String '" + v.s.toStdString() + "'";
    default: return "?";
    }
}

template <typename F>
std::string OuErro(F f)
{
    try {
        return f();
    } catch (const script::ScriptError& e) {
        return "Erro: " + e.mensagem().toStdString();
    }
}

const char* kNullParaString = "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (String)";

}   // namespace

TEST(VariantRules, ConvertsToTypedValuesByTheTable)
{
    struct Linha {
        Value v;
        const char* comoString;
        const char* comoInteger;
        const char* comoDouble;
        const char* comoBoolean;
        const char* comoDate;
    } tabela[] = {
        {E(), "''", "0", "0", "False", "30/12/1899"},
        {N(), kNullParaString, "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (Integer)",
         "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (Double)",
         "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (Boolean)",
         "Erro: Não foi possível converter Variant do tipo (Null) para o tipo (Date)"},
        {B(true), "'True'", "-1", "-1", "True", "29/12/1899"},
        {B(false), "'False'", "0", "0", "False", "30/12/1899"},
        {I(42), "'42'", "42", "42", "True", "10/02/1900"},
        {I(0), "'0'", "0", "0", "False", "30/12/1899"},
        {D(2.5), "'2,5'", "2", "2,5", "True", "01/01/1900 12:00:00"},
        {D(3.5), "'3,5'", "4", "3,5", "True", "02/01/1900 12:00:00"},
        {D(-2.5), "'-2,5'", "-2", "-2,5", "True", "28/12/1899 12:00:00"},
        {Dt(2024, 12, 25, 10, 30), "'25/12/2024 10:30:00'", "45651", "45651,4375", "True", "25/12/2024 10:30:00"},
        {S("42"), "'42'", "42", "42", "True", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Date)"},
        {S(" 42 "), "' 42 '", "42", "42", "True", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Date)"},
        {S("1,5"), "'1,5'", "2", "1,5", "True", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Date)"},
        {S("1.5"), "'1.5'", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Integer)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Boolean)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Date)"},
        {S("$FF"), "'$FF'", "255", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Boolean)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Date)"},
        {S("abc"), "'abc'", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Integer)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Boolean)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Date)"},
        {S(""), "''", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Integer)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Boolean)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Date)"},
        {S("tRuE"), "'tRuE'", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Integer)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)", "True",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Date)"},
        {S("25/12/2024"), "'25/12/2024'", "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Integer)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)",
         "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Boolean)", "25/12/2024"},
    };
    for (const Linha& l : tabela) {
        SCOPED_TRACE(Descrever(l.v));
        EXPECT_EQ(OuErro([&] { return "'" + script::VarAsString(l.v, Br()).toStdString() + "'"; }), l.comoString);
        EXPECT_EQ(OuErro([&] { return std::to_string(script::VarAsInt64(l.v, Br())); }), l.comoInteger);
        EXPECT_EQ(OuErro([&] { return script::VarToStr(Value::floating(script::VarAsDouble(l.v, Br())), Br()).toStdString(); }),
                  l.comoDouble);
        EXPECT_EQ(OuErro([&] { return std::string(script::VarAsBoolean(l.v, Br()) ? "True" : "False"); }), l.comoBoolean);
        EXPECT_EQ(OuErro([&] { return DataHoraParaTexto(script::VarAsDateTime(l.v, Br()), Br()).toStdString(); }),
                  l.comoDate);
    }
}

TEST(VariantRules, VarToStrReadsNullAndEmptyAsEmptyText)
{
    struct Linha {
        Value v;
        const char* texto;
    } tabela[] = {
        {N(), ""},
        {E(), ""},
        {B(true), "True"},
        {I(-42), "-42"},
        {D(1234.5), "1234,5"},
        {D(0.1 + 0.2), "0,3"},
        {D(1e20), "1E20"},
        {D(1e-7), "1E-7"},
        {D(0.00001), "0,00001"},
        {D(123456789012345.0), "123456789012345"},
        {D(-0.5), "-0,5"},
        {Dt(2024, 12, 25), "25/12/2024"},
        {Dt(2024, 12, 25, 10, 30), "25/12/2024 10:30:00"},
        {S("abc"), "abc"},
        {Value::character(u'x'), "x"},
    };
    for (const Linha& l : tabela) {
        SCOPED_TRACE(Descrever(l.v));
        EXPECT_EQ(script::VarToStr(l.v, Br()).toStdString(), l.texto);
    }
}

TEST(VariantRules, ArithmeticFollowsTheTable)
{
    struct Linha {
        Value a;
        VarOp op;
        Value b;
        const char* resultado;
    } tabela[] = {
        {N(), VarOp::Add, I(1), "Null"},
        {I(1), VarOp::Add, N(), "Null"},
        {N(), VarOp::Add, N(), "Null"},
        {S("a"), VarOp::Add, N(), "Null"},
        {N(), VarOp::Div, I(0), "Null"},
        {E(), VarOp::Add, I(1), "Integer 1"},
        {E(), VarOp::Add, E(), "Empty"},
        {E(), VarOp::Add, S("a"), "String 'a'"},
        {E(), VarOp::Mul, I(5), "Integer 0"},
        {I(2), VarOp::Add, I(3), "Integer 5"},
        {I(2147483647), VarOp::Add, I(1), "Integer 2147483648"},
        {I(2), VarOp::Add, D(0.5), "Double 2,5"},
        {S("ab"), VarOp::Add, S("cd"), "String 'abcd'"},
        {S("12"), VarOp::Add, I(3), "Integer 15"},
        {I(3), VarOp::Add, S("12"), "Integer 15"},
        {S("1,5"), VarOp::Add, I(1), "Double 2,5"},
        {S("ab"), VarOp::Add, I(1), "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)"},
        {B(true), VarOp::Add, I(1), "Integer 0"},
        {Dt(2024, 12, 25), VarOp::Add, I(1), "Date 26/12/2024"},
        {Dt(2024, 12, 25), VarOp::Sub, D(0.5), "Date 24/12/2024 12:00:00"},
        {Dt(2024, 12, 25), VarOp::Sub, Dt(2024, 12, 20), "Double 5"},
        {I(7), VarOp::Sub, I(10), "Integer -3"},
        {I(6), VarOp::Mul, D(1.5), "Double 9"},
        {I(7), VarOp::Div, I(2), "Double 3,5"},
        {I(8), VarOp::Div, I(2), "Double 4"},
        {I(7), VarOp::IntDiv, I(2), "Integer 3"},
        {I(-7), VarOp::IntDiv, I(2), "Integer -3"},
        {I(-7), VarOp::Mod, I(2), "Integer -1"},
        {D(7.5), VarOp::IntDiv, I(2), "Integer 4"},
        {I(7), VarOp::Mod, I(0), "Erro: Divisão por zero"},
        {I(7), VarOp::IntDiv, I(0), "Erro: Divisão por zero"},
        {I(7), VarOp::Div, I(0), "Erro: Divisão por zero"},
        {S("10"), VarOp::Mul, S("3"), "Integer 30"},
        {S("a"), VarOp::Sub, S("b"), "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)"},
        {I(6), VarOp::And, I(3), "Integer 2"},
        {I(6), VarOp::Or, I(3), "Integer 7"},
        {I(6), VarOp::Xor, I(3), "Integer 5"},
        {B(true), VarOp::And, B(false), "Boolean False"},
        {B(true), VarOp::Or, B(false), "Boolean True"},
        {B(true), VarOp::Xor, B(true), "Boolean False"},
        {B(true), VarOp::Or, N(), "Null"},
        {I(1), VarOp::Shl, I(4), "Integer 16"},
        {I(256), VarOp::Shr, I(4), "Integer 16"},
    };
    for (const Linha& l : tabela) {
        SCOPED_TRACE(Descrever(l.a) + " op" + std::to_string(int(l.op)) + " " + Descrever(l.b));
        EXPECT_EQ(OuErro([&] { return Descrever(script::VarBinary(l.op, l.a, l.b, Br())); }), l.resultado);
    }
}

TEST(VariantRules, UnaryOperatorsFollowTheTable)
{
    struct Linha {
        Value a;
        bool negar;   // true: unary minus; false: not
        const char* resultado;
    } tabela[] = {
        {N(), true, "Null"},
        {N(), false, "Null"},
        {E(), true, "Integer 0"},
        {I(5), true, "Integer -5"},
        {D(2.5), true, "Double -2,5"},
        {S("3"), true, "Integer -3"},
        {S("x"), true, "Erro: Não foi possível converter Variant do tipo (String) para o tipo (Double)"},
        {B(true), false, "Boolean False"},
        {I(0), false, "Integer -1"},
        {I(5), false, "Integer -6"},
    };
    for (const Linha& l : tabela) {
        SCOPED_TRACE(Descrever(l.a) + (l.negar ? " neg" : " not"));
        EXPECT_EQ(OuErro([&] { return Descrever(l.negar ? script::VarNegate(l.a, Br()) : script::VarNot(l.a, Br())); }),
                  l.resultado);
    }
}

TEST(VariantRules, ComparisonFollowsTheTable)
{
    struct Linha {
        Value a;
        CmpOp op;
        Value b;
        bool resultado;
    } tabela[] = {
        {N(), CmpOp::Eq, N(), true},
        {N(), CmpOp::Eq, I(0), false},
        {I(0), CmpOp::Eq, N(), false},
        {N(), CmpOp::Ne, I(0), true},
        {N(), CmpOp::Ne, N(), false},
        {N(), CmpOp::Lt, I(1), false},
        {N(), CmpOp::Gt, I(1), false},
        {I(1), CmpOp::Gt, N(), false},
        {N(), CmpOp::Le, N(), false},
        {N(), CmpOp::Eq, S(""), false},
        {N(), CmpOp::Eq, E(), false},
        {E(), CmpOp::Eq, E(), true},
        {E(), CmpOp::Eq, I(0), true},
        {E(), CmpOp::Eq, S(""), true},
        {E(), CmpOp::Lt, I(1), true},
        {E(), CmpOp::Eq, S("x"), false},
        {I(1), CmpOp::Eq, D(1.0), true},
        {I(2), CmpOp::Gt, D(1.5), true},
        {S("10"), CmpOp::Eq, I(10), true},
        {I(10), CmpOp::Eq, S(" 10 "), true},
        {S("10,0"), CmpOp::Eq, I(10), true},
        {S("9"), CmpOp::Lt, I(10), true},
        {S("abc"), CmpOp::Eq, I(10), false},
        {S("abc"), CmpOp::Gt, I(10), true},
        {S("abc"), CmpOp::Lt, S("abd"), true},
        {S("a"), CmpOp::Eq, S("A"), false},
        {S("B"), CmpOp::Lt, S("a"), true},
        {S("9"), CmpOp::Gt, S("10"), true},
        {B(true), CmpOp::Eq, B(true), true},
        {B(false), CmpOp::Lt, B(true), true},
        {B(true), CmpOp::Eq, I(-1), true},
        {Dt(2024, 12, 25), CmpOp::Eq, S("25/12/2024"), true},
        {Dt(2024, 12, 25), CmpOp::Lt, S("26/12/2024"), true},
        {Dt(2024, 12, 25), CmpOp::Gt, D(0), true},
        {Dt(2024, 12, 25), CmpOp::Eq, I(45651), true},
        {Value::character(u'a'), CmpOp::Eq, S("a"), true},
    };
    for (const Linha& l : tabela) {
        SCOPED_TRACE(Descrever(l.a) + " cmp" + std::to_string(int(l.op)) + " " + Descrever(l.b));
        EXPECT_EQ(script::VarCompare(l.op, l.a, l.b, Br()), l.resultado);
    }
}
