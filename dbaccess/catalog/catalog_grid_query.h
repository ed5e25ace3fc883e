#pragma once
// ConsultarDadosGrid: shows the rows of an SQL text or a table of one side ("Origem" or
// "Destino") in a grid of the windows, through the side's browsing dataset on the data
// module's connection of the side's access layer. It reports its own failures (in the
// error memo, or in a dialog) and never raises. Window thread only; the grid, its view and
// the memo are reached through the small interfaces below, which the windows implement.
#include "common/ui/memo_log.h"
#include "common/config/settings_reader.h"
#include "dbaccess/catalog/catalog_grid_dataset.h"
#include "dbaccess/dialect/table_select.h"

#include <QString>
#include <QStringList>

class TDMOstravelt;

// The grid, its view and its data source, as the routine drives them.
class GradeConsulta {
public:
    virtual ~GradeConsulta() = default;
    virtual void removerColunas() = 0;                           // the view's columns
    virtual void ligarDados(ConjuntoDadosGrade& conjunto) = 0;   // the data source's dataset
    virtual void mostrarGrade(bool visivel) = 0;
    virtual void criarColunas(const QStringList& campos) = 0;    // one column per field
};

// The memo in which a failing query's message is shown in place of the grid.
class MemoErroGrade : public MemoLog {
public:
    virtual void mostrar(bool visivel) = 0;
    virtual void limpar() = 0;
};

// What the routine reads beyond its arguments.
struct AmbienteGrade {
    LeitorConfiguracao configuracao;             // DEFAULT_COLCHET_ODBC_ORG
    SubstituidorVariaveis substituirVariaveis;   // the current project's variables
};

// APacote: records fetched per packet. AMemo may be null. The side's kind is the run
// context's TipoBaseOrigem or TipoBaseDestino; messages go through the data module's UiHooks.
void ConsultarDadosGrid(const QString& ASQL, int APacote, ConjuntosNavegacao& conjuntos, MemoErroGrade* AMemo,
                        GradeConsulta& AGrade, const QString& AOrigemDestino, TDMOstravelt& dm,
                        const AmbienteGrade& ambiente);
