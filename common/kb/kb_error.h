#pragma once
// An error of a knowledge-base routine that the routine lets reach its caller (a query
// that cannot run, a lost connection). Its text is the engine's message.
#include "common/errors/ostravelt_error.h"
#include <QString>
#include <stdexcept>

class ErroBaseConhecimento : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};
