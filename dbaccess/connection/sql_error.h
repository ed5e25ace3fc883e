#pragma once
// ErroExecucaoSQL: a statement failed. Raised by the query objects, the SQL text runner,
// the transactions and the dialect routines with the database's message (or ours, when
// the statement cannot even be sent), and caught wherever a failed statement is expected.
#include "common/errors/ostravelt_error.h"

class ErroExecucaoSQL : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};
