#pragma once
// What the catalogue and grid routines read beyond their arguments, bound to the data
// module's knowledge base and the current project: the settings reader and the variable
// substitution. Both stay empty while the knowledge base is not connected (every setting
// then has its default, texts are used as they are). GUI thread only; the data module
// must outlive what this returns.
#include "common/config/settings_reader.h"
#include "dbaccess/dialect/table_select.h"

class TDMOstravelt;

struct AmbienteModulo {
    LeitorConfiguracao configuracao;
    SubstituidorVariaveis substituirVariaveis;
};

AmbienteModulo AmbienteDoModulo(TDMOstravelt& dm);
