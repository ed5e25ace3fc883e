#pragma once
// The diagnostic shown (desktop) or logged (service) when a connection fails: the
// kind's header, the error text, "Possiveis Causa." and the kind's hint lines, each
// line ended by a lone carriage return, then the closing line and the support address.
#include "common/connection/database_kind.h"

#include <QString>

enum class Programa { Desktop, Servico };

struct DiagnosticoConexaoEntrada {
    DatabaseKind kind;
    QString mensagemErro;
    Programa programa = Programa::Desktop;
    bool winAutentic = false;      // SQL Server: the service adds a line about it
    QString driverVersao;          // Excel: XLS or XLSX hints
};

QString MontarDiagnosticoConexao(const DiagnosticoConexaoEntrada& entrada);
