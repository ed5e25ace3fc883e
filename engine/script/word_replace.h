#pragma once
// StringReplace of the run-time library (and fStringReplace): plain substring replacement,
// one pass, full Unicode case folding with ignore case. The whole-word replacement of
// fReplaceWords is the knowledge-base routines' own (common/text/whole_word.h).
#include <QString>

namespace script {

QString SubstituirTexto(const QString& texto, const QString& antigo, const QString& novo, bool todas,
                        bool ignorarCaixa);

}   // namespace script
