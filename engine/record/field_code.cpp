/*
 * Runs a field's script on the current source row and turns the value its main function returns
 * into the text written for the field. FormatarValorCampo clears the script, points it at the row
 * and runs the code. It then calls the main function with an argument chosen by argumentoDoMain
 * from the default, a mapped value, the current value or the source field. Resultado keeps the
 * result both as a script value and as its text, and it is rendered by the field's type code:
 * comAspas for SQL literals, semAspas for file values.
 */
#include "engine/record/field_code.h"

#include "common/text/datetime_format.h"
#include "engine/script/code_implement.h"
#include "engine/script/qt_values.h"
#include "engine/script/variant_rules.h"
#include "engine/record/source_row.h"
#include "engine/record/value_literals.h"

namespace {

// A default holding "[" or "{" counts as one with markers, so it is not handed to the main
// function as it stands.
bool temMarcador(const QString& p) { return p.contains(QLatin1Char('[')) || p.contains(QLatin1Char('{')); }

// Order of choice: a default without markers is passed as is, then a found mapping's text, then
// the value computed so far when the default has markers, then the source field's value. Example:
// default "10" gives "10" even when a mapping was found. With no default, no mapping and an empty
// source name, the argument is an invalid QVariant.
QVariant argumentoDoMain(const CampoCodigo& c, const LinhaOrigem& linha, const QString& valorAtual)
{
    if (c.padrao && !temMarcador(*c.padrao))
        return *c.padrao;
    if (c.deparaEncontrado)
        return c.textoDepara;
    if (c.padrao)
        return valorAtual;
    if (c.campoOrigem.isEmpty())
        return QVariant();
    QVariant v;
    // A named source field that the row lacks stops the formatting with ErroValorCampo instead of
    // passing an empty argument.
    if (!linha.valorCampo(c.campoOrigem, v))
        throw ErroValorCampo(QStringLiteral("Campo '%1' não encontrado.").arg(c.campoOrigem));
    return v;
}

// data() is true only for a script date value; vazio() treats text that is blank after trimming as
// empty, so "  " becomes NULL on the quoted path.
struct Resultado {
    script::Value valor;
    QString texto;
    bool data() const { return valor.k == script::VK::Date; }
    bool vazio() const { return Aparar(texto).isEmpty(); }
};

// The code's result as a value of the field's type. Text results are written as the code
// wrote them (quoted); date results, which carry no format of their own, take the run's.
QString comAspas(const CampoCodigo& c, const Resultado& r, const FormatosConversao& f, const LogsRegistro& logs)
{
    const QString& tipo = c.tipo;
    // Any blank result is NULL before the type is looked at, text fields included.
    if (r.vazio())
        return QStringLiteral("NULL");
    auto literal = [&](const QString& texto) { return LiteralTextoConversao(texto, f); };
    auto formatado = [&](const QString& formato) {
        return literal(FormatarDataConversao(formato, r.valor.d, f.regional));
    };
    if (tipo == QLatin1String("S"))
        return literal(r.texto);
    if (tipo == QLatin1String("TS")) {
        // For Oracle a date result is first written in the date-time pattern, and that one text
        // fills all three arguments of the timestamp literal.
        if (f.oracle()) {
            const QString t = r.data() ? FormatarDataConversao(f.dataHora, r.valor.d, f.regional) : r.texto;
            return LiteralTimestampOracle(t, t, t, f);
        }
        return r.data() ? formatado(f.timestamp) : literal(r.texto);
    }
    if (tipo == QLatin1String("D")) {
        // Only date fields catch a formatting error. It logs the error, the record count and, when
        // there is no default, the source field and its text, then returns an empty string that
        // FormatarValorCampo turns into NULL.
        try {
            return r.data() ? formatado(f.data) : literal(r.texto);
        } catch (const ErroValorCampo& erro) {
            logs.logExecucao(QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Data: ") + erro.texto());
            logs.logExecucao(QStringLiteral("Registro (") + QString::number(c.gravados) + QLatin1Char(')'));
            if (!c.padrao)
                logs.logExecucao(QStringLiteral("Campo: ") + c.campoOrigem + QStringLiteral(" Valor: ") + r.texto);
            return QString();
        }
    }
    if (tipo == QLatin1String("T")) {
        if (r.data())
            return formatado(f.hora);
        // Text of at most 8 characters is taken as a time already, e.g. "12:30:00". Longer text is
        // read as a date-time and only its time is written.
        if (r.texto.size() <= 8)
            return literal(r.texto);
        return literal(HoraParaTexto(LerTextoDataHora(r.texto, LeituraData::DataHora, f.regional), f.regional));
    }
    if (tipo == QLatin1String("DT"))
        return r.data() ? formatado(f.dataHora) : literal(r.texto);
    // Number and integer results must pass TextoNumerico, whose error names the source field; they
    // are never quoted.
    if (tipo == QLatin1String("N") || tipo == QLatin1String("I"))
        return TextoNumerico(r.texto, c.campoOrigem);
    if (tipo == QLatin1String("B")) {
        // A result that LerBooleano can read becomes the target kind's Boolean literal; any other
        // result is quoted as text.
        const auto b = LerBooleano(script::QVariantDeValor(r.valor));
        return b ? LiteralBooleano(*b, f.tipoDestino) : literal(r.texto);
    }
    return literal(r.texto);
}

// Values for a file: nothing is quoted (an Oracle timestamp still gets its conversion).
QString semAspas(const CampoCodigo& c, const Resultado& r, const FormatosConversao& f)
{
    const QString& tipo = c.tipo;
    auto formatado = [&](const QString& formato) { return FormatarDataConversao(formato, r.valor.d, f.regional); };
    // S, TS, D and T map a blank result to NULL; N and all other types return the text as it is,
    // even when blank.
    if (tipo == QLatin1String("S"))
        return r.vazio() ? QStringLiteral("NULL") : r.texto;
    if (tipo == QLatin1String("TS")) {
        if (r.vazio())
            return QStringLiteral("NULL");
        // As in comAspas, Oracle uses the date-time pattern and then the Oracle conversion; other
        // kinds use the timestamp pattern.
        const QString t = r.data() ? formatado(f.oracle() ? f.dataHora : f.timestamp) : r.texto;
        return f.oracle() ? LiteralTimestampOracle(t, t, t, f) : t;
    }
    if (tipo == QLatin1String("D"))
        return r.vazio() ? QStringLiteral("NULL") : r.data() ? formatado(f.data) : r.texto;
    if (tipo == QLatin1String("T")) {
        if (r.vazio())
            return QStringLiteral("NULL");
        if (r.data())
            return formatado(f.hora);
        if (r.texto.size() <= 8)
            return r.texto;
        return HoraParaTexto(LerTextoDataHora(r.texto, LeituraData::DataHora, f.regional), f.regional);
    }
    // Only the decimal comma is swapped, e.g. "3,5" gives "3.5"; no number check is made on this
    // path.
    if (tipo == QLatin1String("N"))
        return QString(r.texto).replace(QLatin1Char(','), QLatin1Char('.'));
    return r.texto;
}

}  // namespace

void FormatarValorCampo(const CampoCodigo& campo, TCodeImplement& script, bool semAspasArquivo, const LinhaOrigem& linha,
                        const FormatosConversao& formatos, const LogsRegistro& logs, bool& skip, QString& valor)
{
    // Only the flag "S" together with non-blank code does anything; otherwise valor and skip stay
    // as they came in.
    if (campo.codigoAtivo != QLatin1String("S") || Aparar(campo.codigo).isEmpty())
        return;
    // Clearing comes before the row is set and the code is run, so each field's run starts from a
    // cleared script.
    script.Clear();
    // The script only reads the row through this pointer.
    script.setDataSet(const_cast<LinhaOrigem*>(&linha));
    script.Run(campo.codigo, false, false);
    // The argument is built after Run and reads valor before this call overwrites it.
    const QVariant argumento = argumentoDoMain(campo, linha, valor);
    Resultado r;
    r.valor = script.GetValueMainValor(script::ValorDeQVariant(argumento), false);
    // The text follows the script's own regional settings, so its separators are those of the
    // script, not of the run.
    r.texto = script::VarToStr(r.valor, script.regionalSettings());

    valor = semAspasArquivo ? semAspas(campo, r, formatos) : comAspas(campo, r, formatos, logs);
    // An empty rendering, such as the one from the date error path, is written as NULL.
    if (valor.isEmpty())
        valor = QStringLiteral("NULL");
    // A skip already set by an earlier step is never cleared here.
    if (!skip)
        skip = script.GetValueVarSkip();
}
