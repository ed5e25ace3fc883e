#pragma once
// Field types of the tables that the file kinds (CSV, Excel, Paradox, Access) stage
// into their private SQLite database. A staged column is declared with a type name
// that keeps what the file said (VARCHAR(50), CURRENCY, DATE...) and whose SQLite
// affinity stores the values without loss; reading a result column back turns the
// declared type into the field type that callers see. Nothing here touches a file.
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

enum class TipoCampoStaged {
    Texto,          // text with a width
    Memo,           // long text
    Byte,
    InteiroPequeno, // 16 bits
    Inteiro,        // 32 bits
    InteiroGrande,  // 64 bits
    AutoIncremento,
    Simples,        // single-precision float
    Real,           // double
    Moeda,
    Numerico,       // exact number with precision and scale
    Logico,
    Data,
    Hora,
    DataHora,
    Binario,
};

struct StagedColumn {
    QString nome;
    TipoCampoStaged tipo = TipoCampoStaged::Texto;
    int tamanho = 255;   // Texto: characters
    int precisao = 0;    // Numerico
    int escala = 0;      // Numerico
};

// The declared SQLite type of a staged column ("VARCHAR(50)", "DATE", ...).
QString TipoDeclaradoStaged(const StagedColumn& coluna);

// What a declared type means to a caller reading the column.
struct TipoCampoLido {
    TipoCampoStaged tipo = TipoCampoStaged::Texto;
    QMetaType metaTipo;
    int tamanho = -1;    // characters of a text, precision of a number
    int precisao = -1;   // decimal places
};
// None for a declared type that no staged column uses (expressions have none at all).
std::optional<TipoCampoLido> LerTipoDeclarado(const QString& declarado);

// A date and time as the staged readers build them: wall-clock values, kept in UTC so that
// no time-zone lookup runs for every row (local time asks the system at each conversion).
QDateTime DataHoraStaged(const QDate& data, const QTime& hora);

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss[.zzz]" (or with "T") as a staged date and time.
std::optional<QDateTime> LerDataHoraIso(const QString& texto);

// The form in which a value is stored in the staged database (dates as ISO text,
// booleans as 0/1); the inverse of ValorCampoLido.
QVariant ValorParaArmazenar(const QVariant& valor);
// A stored value as the field type of its column gives it (ISO text back to QDate...).
// A value that does not fit the type (a text in a date column) is returned as stored.
QVariant ValorCampoLido(const QVariant& armazenado, const TipoCampoLido& tipo);
