#pragma once
// The checks the value-mapping settings window runs before it saves a mapping, as plain
// functions over the lists' contents: the return fields against the receiving fields
// (ValidarCamposRetorno's counts and names), and the reserved names of the mapping file in
// the computed columns and the field lists (ValidarPalavrasReservadas). Each answers the
// refusal's message, or nothing when the values pass.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// One item of a check list: its text and whether it is checked.
using ItemListaDepara = std::pair<QString, bool>;

// The receiving fields checked, in list order, against every item of the return-field list.
std::optional<QString> ConferirCamposRetorno(const QStringList& destinosMarcados,
                                             const QList<ItemListaDepara>& itensRetorno);

// Where a reserved name was found, and the message.
struct RecusaPalavraReservada {
    enum Onde { Calculado, Destino, Comparados, Pesquisa } onde;
    QString mensagem;
};

// Each reserved name, in order, searched as a whole word (letter case ignored) in the
// trimmed computed-column text, the checked receiving fields, the checked compared fields
// and the checked lookup fields (each list as its "||" text), the first hit refusing.
std::optional<RecusaPalavraReservada> ProcurarPalavraReservada(const QString& calculado, const QString& destinos,
                                                               const QString& comparados, const QString& pesquisa);
