#pragma once
// What the grid query and the field lists read beyond their arguments, bound to the data
// module's knowledge base and the current project: the settings reader and the variable
// substitution. Both stay empty while the knowledge base is not connected (every setting
// then has its default, texts are used as they are). GUI thread only; the data module
// must outlive what these return.
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/catalog/catalog_grid_query.h"

class TDMOstravelt;

AmbienteGrade AmbienteGradeDoModulo(TDMOstravelt& dm);
AmbienteCatalogo AmbienteCatalogoDoModulo(TDMOstravelt& dm);
