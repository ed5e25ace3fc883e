#pragma once
// The keys of value mappings ("De/Para") as the editor lists them, its files keep them and
// the run forms them: one rule for all three, so that what the editor offers is what the
// run applies. Text only: no connection, no state beyond the object at hand.
#include <QChar>
#include <QHash>
#include <QString>

// What stands between the values of a key of several compared fields, in the value-mapping
// editor's queries, in its files and in the run alike: the unit separator, a control
// character that no text of a key holds, so that (1, 23) and (12, 3) stay two keys. A key
// of one field has none.
inline constexpr QChar kSeparadorChaveDepara = QChar(0x1F);

// Whether a key has no value at all: every one of its values is blank after trimming (NULL
// reads as blank). The run never looks such a key up, so the editor never lists it: a link
// made for it would be kept in the file and silently never applied.
bool ChaveDeparaEmBranco(const QString& chave);

// A key as messages and the editor's "Origem" show it: its values separated by "-".
QString ChaveDeparaExibida(const QString& chave);

// The old keys of a value-mapping file written before keys of several compared fields had
// the separator: each is the values of its key run together, so (1, 23) and (12, 3) both
// wrote "123". An old key belongs to the current key (values with the separator) that runs
// together into it when exactly one current key does; when several do, nobody can tell
// which of them the link was made for, and the old key is ambiguous.
//
// The editor gives each file row to a row of its table by this, the current keys being
// the rows of its table; the run gives it to the records of the source, the current keys
// being those of every source row, read before the first record is written. Both ask the
// same object, so they cannot disagree on which old key goes where.
class ChavesAntigasDepara {
public:
    enum class Situacao {
        Nenhuma,   // no current key given runs together into it
        Unica,     // exactly one does
        Ambigua,   // more than one does
    };

    // Whether a key of a file of several compared fields is an old key: it has no separator.
    static bool antiga(const QString& chave);
    // The current key's values run together (the separators removed).
    static QString juntar(const QString& chaveAtual);

    // An old key of the file; keys that hold the separator are current keys and ignored.
    void incluirAntiga(const QString& chaveAntiga);
    bool vazia() const { return antigas_.isEmpty(); }
    bool contem(const QString& chaveAntiga) const { return antigas_.contains(chaveAntiga); }

    // A current key of the table or the source (a key without the separator, of one field,
    // has no old form and is ignored; so is a key given again).
    void considerar(const QString& chaveAtual);

    // What became of an old key; for Unica, chaveAtual receives the current key it belongs to.
    Situacao situacao(const QString& chaveAntiga, QString* chaveAtual = nullptr) const;

private:
    struct Destino {
        QString chaveAtual;   // the first current key that runs together into it
        bool ambigua = false;
    };
    QHash<QString, Destino> antigas_;
};
