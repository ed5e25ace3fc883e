#pragma once
// The table names of one side of the open project, as the side's kind lists them
// (GetListaTabelas), for the step-4 lists. Runs on the GUI thread over the data module's
// connection of the kind's layer, or over a clone of it that is closed afterwards.
#include "common/connection/type_connection.h"

#include <QStringList>

class DbConnection;
class TDMOstravelt;

// The data module's connection of the side for its kind's layer; nullptr for a kind no
// layer serves.
DbConnection* ConexaoDoLado(TDMOstravelt& dm, TTypeConnection lado);

// Empty when the kind has no layer or its connection is not open. Errors of the
// catalogue (ErroExecucaoSQL) and of opening the clone propagate.
QStringList ListarTabelasLado(TDMOstravelt& dm, TTypeConnection lado, bool clonar);
