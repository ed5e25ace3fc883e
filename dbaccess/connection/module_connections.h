#pragma once
// The data module's source or target connection of an access layer: the connection a
// side of the user's open project lives on for that layer. GUI (data module) thread only.
#include "common/connection/database_kind.h"

class DbConnection;
class TDMOstravelt;

DbConnection& ConexaoDoModulo(TDMOstravelt& dm, Layer layer, bool origem);
