#pragma once
// The text of the validations report: one RTF document in Tahoma 8, a bold
// "Ocorrência: " line per validation, then each row the validation's query returned, its
// columns on lines of their own (layout 0) or side by side, broken into paragraphs of
// about a hundred characters (layout 1), each row closed by a rule and "Fim Registro"
// with the row's first value. Names and values are escaped: nothing a database returns
// can change the document. No database and no Gui here.
#include "common/text/rtf_writer.h"

#include <QString>
#include <QStringList>

class RelatorioValidacoes {
public:
    // DEFAULT_REGIST_VALID as read: "1" is side by side, anything else one per line.
    explicit RelatorioValidacoes(int layout);

    // The description line of a validation (trimmed).
    void ocorrencia(const QString& descricao);
    // One row: its column names and their values as text (both trimmed here).
    void registro(const QStringList& colunas, const QStringList& valores);
    // A validation whose query could not run or be read: the prepared SQL and the message.
    void erro(const QString& sql, const QString& mensagem);

    // The report so far, closed.
    QString texto() const;

private:
    RtfWriter rtf_;
    bool ladoALado_;
    // Layout 1: the pieces written since the last break; it runs on across rows.
    qsizetype linhaCorrente_ = 0;
};
