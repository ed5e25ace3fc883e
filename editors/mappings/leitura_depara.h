#pragma once
// The three queries of the value-mapping editor (AtualizarDepara steps 2 to 4 and
// CarregarDepara steps 4 to 7): the lookup, condition and grouped value queries are built
// from the mapping's settings, get the project's variables, and run on the data module's
// source or target connection of each side's access layer; their rows are read into
// memory (DadosCargaDepara). A failing query ends the loading with its message
// (ErroCargaDepara). Window thread only.
#include "common/errors/ostravelt_error.h"
#include "editors/mappings/carga_depara.h"

#include <QString>
#include <QVariant>

class DbConnection;
class TDMOstravelt;
struct ConfiguracaoDepara;

class ErroCargaDepara : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};

// The kinds of both sides and the project the editor works for.
struct LadosDepara {
    QString tipoBaseOrigem;
    QString tipoBaseDestino;
    int conversaoId = 0;
    QString tipoDoLado(int lado) const { return lado == 1 ? tipoBaseOrigem : tipoBaseDestino; }
};

struct ConsultasDepara {
    QString pesquisa;   // MontarSQLConsulta of the lookup SQL
    QString condicao;   // empty without a condition kind
    QString valores;    // MontarSQLDepara, variables replaced
};

// The three texts; the value query already holds the project's variables.
ConsultasDepara MontarConsultasDepara(const ConfiguracaoDepara& c, const QString& simbolo, const LadosDepara& lados,
                                      DbConnection& baseConhecimento);
// The lookup and condition texts with the project's variables replaced.
ConsultasDepara ComVariaveisDepara(const ConsultasDepara& consultas, int conversaoId, DbConnection& baseConhecimento);

// Runs the condition, lookup and value queries, in this order, as they are given.
DadosCargaDepara ExecutarConsultasDepara(const ConfiguracaoDepara& c, const ConsultasDepara& consultas,
                                         const LadosDepara& lados, TDMOstravelt& dm);

// A value of a query as the mapping table keeps it: text as the rules write a source value
// (null: empty).
QString TextoValorDepara(const QVariant& valor);
