/*
 * Writes the validations report through an RtfWriter. The constructor writes the shared header;
 * ocorrencia, registro and erro then append their pieces in call order. texto returns the text
 * with a closing brace added and leaves the writer unchanged, so more can be written after it.
 */
#include "engine/report/validations_report_text.h"

#include "common/text/general_routines.h"
#include "engine/report/report_header.h"

namespace {

// A row's closing rule: 111 hyphens.
const QString kFimRegistro = QString(111, QLatin1Char('-')) + QStringLiteral(" Fim Registro (\\b ");
constexpr qsizetype kLarguraLinha = 100;

}  // namespace

RelatorioValidacoes::RelatorioValidacoes(int layout) : ladoALado_(layout == 1) { rtf_.raw(kCabecalhoRelatorioRtf); }

void RelatorioValidacoes::ocorrencia(const QString& descricao)
{
    rtf_.raw(QStringLiteral("\\b ")).text(QStringLiteral("Ocorrência: ") + Aparar(descricao)).raw(QStringLiteral("\\b0\\par "));
}

void RelatorioValidacoes::registro(const QStringList& colunas, const QStringList& valores)
{
    rtf_.raw(QStringLiteral("\\par "));
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const QString nome = Aparar(colunas[i]);
        // value() gives an empty string when there are fewer values than names.
        const QString valor = Aparar(valores.value(i));
        rtf_.text(nome).raw(QStringLiteral(" : \\b ")).text(valor);
        if (!ladoALado_) {
            rtf_.raw(QStringLiteral("\\b0\\par "));
            continue;
        }
        rtf_.raw(QStringLiteral("\\b0   "));
        // The width counts the piece as the user reads it plus its control words.
        linhaCorrente_ += nome.size() + QStringLiteral(" : \\b ").size() + valor.size() + QStringLiteral("\\b0   ").size();
        if (linhaCorrente_ > kLarguraLinha) {
            rtf_.raw(QStringLiteral("\\par "));
            linhaCorrente_ = 0;
        }
    }
    if (ladoALado_)
        rtf_.raw(QStringLiteral("\\par "));
    // The rule repeats the row's first value in bold, as a label for the row.
    rtf_.raw(kFimRegistro).text(Aparar(valores.value(0))).raw(QStringLiteral("\\b0) \\par"));
}

void RelatorioValidacoes::erro(const QString& sql, const QString& mensagem)
{
    // \b0 also ends the control word of a row's closing "\par", which has no blank after it.
    rtf_.raw(QStringLiteral("\\b0 ")).text(QStringLiteral("Erro ao Executar SQL:")).raw(QStringLiteral("\\par "));
    rtf_.text(sql).raw(QStringLiteral("\\par "));
    rtf_.text(mensagem).raw(QStringLiteral("\\par "));
}

QString RelatorioValidacoes::texto() const { return rtf_.result() + QLatin1Char('}'); }
