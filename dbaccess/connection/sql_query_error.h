#pragma once
// The error a dialect routine raises when a query it runs fails (the driver's text).
#include "common/errors/ostravelt_error.h"
#include <QString>
#include <stdexcept>

class ErroConsultaSQL : public ErroOstravelt {
public:
    using ErroOstravelt::ErroOstravelt;
};
