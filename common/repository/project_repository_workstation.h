#pragma once
// The label with which saved versions of a table's source SQL (and of field code) say
// which workstation made the change: the computer name, and " - " with the local IPv4
// address when it is known.
#include <QString>

QString RotuloEstacaoTrabalho(const QString& nomeComputador, const QString& enderecoIp);

// The label of this workstation.
QString RotuloEstacaoTrabalho();
