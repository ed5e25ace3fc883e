/*
 * Fills SQL texts with the current row's values. SubstituirCamposSQL drops square brackets,
 * optionally resolves "@" variables through TrocarVariaveisSQL against the knowledge base, then
 * scans the text once for "<:name:>" placeholders. valorDoCampo writes each named field by its
 * type code: numbers checked as numbers, dates in the run's patterns, everything else as quoted
 * text, and null as NULL. An incomplete variable replacement is reported in both the execution and
 * the scheduling logs.
 */
#include "engine/record/field_placeholders.h"

#include "common/text/variables.h"
#include "dbaccess/dialect/field_types.h"
#include "dbaccess/dialect/sql_literal.h"
#include "engine/record/silent_hooks.h"
#include "engine/record/source_row.h"
#include "engine/record/value_literals.h"

#include <cmath>

namespace {

const QString kAbre = QStringLiteral("<:");
const QString kFecha = QStringLiteral(":>");

// A field type without a type code has no rule: its placeholder gets the field's text,
// quoted. Nothing is shown for it.
QString codigoDoTipo(TFieldType tipo)
{
    // Silent hooks keep the type lookup from showing anything; the lookup runs for every
    // placeholder value.
    SilentUiHooks silencio;
    return F_GetFieldType(tipo, silencio);
}

QString valorDoCampo(const LinhaOrigem& linha, int indice, const QString& nome, const FormatosConversao& f)
{
    const QVariant v = linha.valor(indice);
    // An invalid or null value gives an unquoted NULL before the type is looked at.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    const TFieldType tipoCampo = linha.tipo(indice);
    const QString codigo = codigoDoTipo(tipoCampo);
    const QString texto = TextoValorOrigem(v, tipoCampo, f.regional);
    // Only plain dates are floored, which drops the fraction of the date value, e.g. 45000.75
    // becomes 45000.
    auto data = [&](const QString& formato, bool somenteData) {
        double d = DataHoraValorOrigem(v, tipoCampo, f.regional);
        if (somenteData)
            d = std::floor(d);
        return LiteralTextoConversao(FormatarDataConversao(formato, d, f.regional), f);
    };
    // Integer and number fields go through TextoNumerico, which names the field in its error; they
    // get no quotes.
    if (codigo == QLatin1String("I") || codigo == QLatin1String("N"))
        return TextoNumerico(texto, nome);
    if (codigo == QLatin1String("TS"))
        return data(f.timestamp, false);
    if (codigo == QLatin1String("DT"))
        return data(f.dataHora, false);
    if (codigo == QLatin1String("D"))
        return data(f.data, true);
    if (codigo == QLatin1String("T"))
        return data(f.hora, false);
    // Types without a rule, including those with no type code, are quoted as text.
    return LiteralTextoConversao(texto, f);
}

// The same line goes to both logs, with an empty line after it in the execution log and before it
// in the scheduling log.
void relatarVariavel(const QString& linha, const LogsRegistro& logs)
{
    logs.logExecucao(linha);
    logs.logExecucao(QString());
    logs.logAgendamento(QString());
    logs.logAgendamento(linha);
}

}  // namespace

QString TrocarVariaveisSQL(const QString& texto, int conversaoId, int threadId, DbConnection& baseConhecimento,
                           const FormatosConversao& formatos, const LogsRegistro& logs)
{
    const QString tipo = formatos.tipoLiteral;
    // Variable values are written through the target kind's text literal.
    const LiteralTexto literal = [tipo](const QString& valor) { return LiteralTextoSQL(valor, tipo); };
    const SubstituicaoRepetida r =
        SubstituirVariaveisRepetindo(texto, conversaoId, baseConhecimento, true, formatos.regional, literal);
    // A circle of variables leaves names unresolved too: it is reported the same way.
    if (r.fim != FimSubstituicao::Completa)
        relatarVariavel(QStringLiteral("Existem Variáveis não encontrada na sintax informada Thread (")
                            + QString::number(threadId) + QLatin1Char(')'),
                        logs);
    return r.texto;
}

QString SubstituirCamposSQL(const QString& texto, const ParametrosCamposSQL& p, const LinhaOrigem& linha,
                            const FormatosConversao& formatos, const LogsRegistro& logs)
{
    // Empty text returns empty before any variable or field lookup.
    if (texto.isEmpty())
        return QString();
    QString trabalho = texto;
    // Brackets are removed everywhere, so "[(SELECT ...)]" becomes "(SELECT ...)", and so is a
    // bracket inside a quoted string.
    trabalho.remove(QLatin1Char('['));
    trabalho.remove(QLatin1Char(']'));
    // The knowledge base is required only when replacement is asked for and an "@" is present.
    if (p.substituirVariaveis && trabalho.contains(QLatin1Char('@'))) {
        if (!p.baseConhecimento)
            throw ErroValorCampo(QStringLiteral("Não há conexão com a base de conhecimento para substituir as variáveis."));
        trabalho = TrocarVariaveisSQL(trabalho, p.conversaoId, p.threadId, *p.baseConhecimento, formatos, logs);
    }

    // One pass: what a value brings in is copied, never read again.
    QString resultado;
    resultado.reserve(trabalho.size());
    qsizetype i = 0;
    while (i < trabalho.size()) {
        const qsizetype abre = trabalho.indexOf(kAbre, i);
        if (abre < 0) {
            resultado += QStringView(trabalho).mid(i);
            break;
        }
        // The close marker is searched for after the open one, so "<:>" does not close itself and
        // raises an error.
        const qsizetype fecha = trabalho.indexOf(kFecha, abre + kAbre.size());
        if (fecha < 0)
            throw ErroValorCampo(QStringLiteral("O campo iniciado por \"<:\" não termina com \":>\": %1")
                                     .arg(trabalho.mid(abre)));
        resultado += QStringView(trabalho).mid(i, abre - i);
        // The name is trimmed, e.g. "<: COD :>" looks up "COD".
        const QString nome = Aparar(trabalho.mid(abre + kAbre.size(), fecha - abre - kAbre.size()));
        const int indice = linha.indice(nome);
        if (indice < 0)
            throw ErroValorCampo(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
        resultado += valorDoCampo(linha, indice, nome, formatos);
        // Scanning resumes after ":>", so text brought in by a value is never scanned.
        i = fecha + kFecha.size();
    }
    return resultado;
}
