#pragma once
// Small helpers over the Firebird client library (fbclient) shared by the knowledge-base
// driver and the database creation: the error text of a status vector, XSQLDA areas with
// their buffers, and the engine's date and time encodings. Nothing here opens or keeps
// a connection.
#include <ibase.h>

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

struct ErroFirebird {
    QString texto;          // the engine's message lines joined by " - "
    qint64 codigo = 0;      // first ISC code of the status vector
    int sqlcode = 0;
};

inline bool FalhouFirebird(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// A message text of the engine.
QString TextoDoMotor(const char* texto);

// Reads the message of a failed call.
ErroFirebird LerErroFirebird(const ISC_STATUS* status);

// Whether the status vector holds the given ISC code anywhere (wrapped errors included).
bool StatusContemCodigo(const ISC_STATUS* status, ISC_STATUS codigo);

// An XSQLDA that grows to the number of columns the engine describes, with one data
// buffer and one indicator per column for output areas.
class AreaSqlda {
public:
    explicit AreaSqlda(int colunas = 1);
    XSQLDA* get() { return sqlda_; }
    const XSQLDA* get() const { return sqlda_; }
    int alocadas() const { return sqlda_->sqln; }
    int quantidade() const { return sqlda_->sqld; }
    XSQLVAR& var(int i) { return sqlda_->sqlvar[i]; }
    const XSQLVAR& var(int i) const { return sqlda_->sqlvar[i]; }
    // Makes room for n columns; the described content is lost.
    void redimensionar(int n);
    // Gives every described column a buffer of its own size and an indicator.
    void alocarBuffers();

private:
    std::unique_ptr<char[]> memoria_;
    XSQLDA* sqlda_ = nullptr;
    std::vector<std::unique_ptr<char[]>> buffers_;
    std::vector<ISC_SHORT> indicadores_;
};

// Firebird keeps dates as days since 17 November 1858 and times in 1/10000 second.
QDate DataDeFirebird(ISC_DATE dias);
ISC_DATE DataParaFirebird(const QDate& data);
QTime HoraDeFirebird(ISC_TIME decimosMilesimos);
ISC_TIME HoraParaFirebird(const QTime& hora);
QDateTime DataHoraDeFirebird(const ISC_TIMESTAMP& ts);
ISC_TIMESTAMP DataHoraParaFirebird(const QDateTime& dataHora);

// A scaled integer as exact decimal text: (12345, -2) -> "123.45".
QString DecimalComoTexto(qint64 valor, int escala);

// Bytes per character of a Firebird character set id (the low byte of sqlsubtype).
int BytesPorCaractere(int charsetId);
