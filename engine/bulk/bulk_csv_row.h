#pragma once
// One line of the delimited work file of a SQL Server or PostgreSQL target: the values
// of the table's mapped target fields in target-position order, separated by the run's
// delimiter. A field takes its default (the next number of its sequence for an
// auto-increment field, a date default re-written in the run's format, a number default
// with ".") or else its source column (dates in the run's formats, numbers with ".",
// binary values as hexadecimal, Booleans as True/False, a string field's text trimmed as
// the conversion run trims it, every other value as its text); active field code then
// replaces it; CONVERT_STRING_LOWER_UPPER applies last.
//
// Nothing is lost on the way: a value holding the delimiter, a double quote, CR or LF is
// quoted with its double quotes doubled; NULL is an empty field and the empty text is ""
// (the loads read it so). A value the target column would change or refuse (NUL in a
// text, a text longer than its column, a decimal beyond its precision or scale, a float
// the target kind has no place for) refuses its row with a message naming the field and
// the value, before the file is loaded: one such value would otherwise fail the whole
// load. What a column holds is read from the target's catalogue once per table.
// Prepared once per table; one call per source row, in the run's thread.
#include "engine/record/record_logs.h"
#include "engine/record/record_values.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

class ColunasDestino;
class LinhaOrigem;
class TCodeImplement;
class UiHooks;

// A field whose value could not be made: the row is refused.
class ErroCampoLinha : public std::runtime_error {
public:
    ErroCampoLinha(QString campo, QString mensagem, QString linhaParcial)
        : std::runtime_error(mensagem.toStdString()), campo_(std::move(campo)), mensagem_(std::move(mensagem)),
          linhaParcial_(std::move(linhaParcial))
    {
    }
    const QString& campo() const { return campo_; }          // the field's source column
    const QString& mensagem() const { return mensagem_; }
    const QString& linhaParcial() const { return linhaParcial_; }   // the line built so far

private:
    QString campo_, mensagem_, linhaParcial_;
};

class LinhaCsvBulk {
public:
    // formatos: the run's formats (its tipoDestino is the target kind); colunas: what the
    // target table's columns hold; script may be null (field code is not run then).
    LinhaCsvBulk(const CamposTabelaConversao& campos, const FormatosConversao& formatos, const ColunasDestino& colunas,
                 const QString& delimitador, TCodeImplement* script, const LogsRegistro& logs, UiHooks& ui);
    ~LinhaCsvBulk();
    LinhaCsvBulk(const LinhaCsvBulk&) = delete;
    LinhaCsvBulk& operator=(const LinhaCsvBulk&) = delete;

    // The target columns in line order, joined by ", " (reserved names quoted), for COPY.
    QString colunas() const;
    // The source column of the field being built last (for the error lines).
    QString campoAtual() const;
    // Whether some field's code runs for each row (it may query either connection).
    bool executaCodigo() const;

    // The row's line; none when field code asked to skip the row. Raises ErroCampoLinha;
    // script::ScriptAbort when the run's stop request reached field code.
    std::optional<QString> montar(const LinhaOrigem& linha, int gravados);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};
