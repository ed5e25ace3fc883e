#pragma once
// The Variant rules of the script language: conversion of a Variant to a typed value,
// arithmetic and comparison between Variants. The rules are written down as a table in
// tests/script/variant_rules_test.cpp; change them there first.
#include "common/text/regional_settings.h"
#include "engine/script/script_error.h"
#include "engine/script/script_value.h"

namespace script {

enum class VarOp { Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Shl, Shr };
enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };

// VarToStr: Null and Empty give an empty text.
QString VarToStr(const Value& v, const RegionalSettings& r);
// Implicit conversions: Null raises the conversion error.
QString VarAsString(const Value& v, const RegionalSettings& r);
qint64 VarAsInt64(const Value& v, const RegionalSettings& r);
double VarAsDouble(const Value& v, const RegionalSettings& r);
bool VarAsBoolean(const Value& v, const RegionalSettings& r);
double VarAsDateTime(const Value& v, const RegionalSettings& r);
char16_t VarAsChar(const Value& v, const RegionalSettings& r);

Value VarBinary(VarOp op, const Value& a, const Value& b, const RegionalSettings& r);
Value VarNegate(const Value& a, const RegionalSettings& r);
Value VarNot(const Value& a, const RegionalSettings& r);
bool VarCompare(CmpOp op, const Value& a, const Value& b, const RegionalSettings& r);

// "Empty", "Null", "Boolean", "Integer", "Double", "Date", "String".
QString NomeTipoVariant(const Value& v);
[[noreturn]] void ErroConversaoVariant(const Value& v, const QString& tipoDestino);
[[noreturn]] void ErroDivisaoPorZero();

}   // namespace script
