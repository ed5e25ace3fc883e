/*
 * Replaces "@name" variables in a text with values read from the VESK_VARIAVEIS table: first the
 * public ones (no conversion), then those of one conversion. lerVariaveis loads them, and
 * substituir makes one pass over the list, converting numbers and dates and writing strings and
 * dates as literals through the caller's LiteralTexto. SubstituirVariaveisRepetindo repeats passes
 * until no "@" is left, a pass changes nothing, or a variable that IndicesEmCirculo finds in a
 * circle still shows. A failed query, a bad value in use or runaway growth raises ErroVariavel,
 * and SubstituirVariaveisDefault turns the unfinished endings into messages.
 */
#include "common/text/variables.h"

#include "common/text/general_routines.h"

#include "common/connection/db_connection.h"
#include "common/text/datetime_format.h"
#include "common/text/whole_word.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct Variavel {
    QString tipo;    // one letter
    QString nome;    // "@" + trimmed name
    QString valor;   // trimmed
};

// Takes the database's own message when the driver gives one, else Qt's general error text, after
// a fixed Portuguese prefix.
QString erroConsulta(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString texto = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return QStringLiteral("Erro ao ler as variáveis da base de conhecimento: %1").arg(texto);
}

// ORDER BY 1, 2 sorts by group and then by id, so public variables come in id order and the
// conversion's own follow. A failed exec or a failed fetch throws instead of returning a partial
// list.
std::vector<Variavel> lerVariaveis(int conversaoId, DbConnection& conexao)
{
    std::vector<Variavel> variaveis;
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    // Public variables first, so that they win over a private one of the same name.
    q.prepare(QStringLiteral(
        "SELECT 0 AS GRUPO, V.VESK_VARIAVEIS_ID, V.VESK_VARIAVEIS_TYPE, V.VESK_VARIAVEIS_VAR, V.VESK_VARIAVEIS_VALOR "
        "FROM VESK_VARIAVEIS V WHERE V.VESK_CONVERSAO_ID IS NULL "
        "UNION ALL "
        "SELECT 1 AS GRUPO, V.VESK_VARIAVEIS_ID, V.VESK_VARIAVEIS_TYPE, V.VESK_VARIAVEIS_VAR, V.VESK_VARIAVEIS_VALOR "
        "FROM VESK_VARIAVEIS V WHERE V.VESK_CONVERSAO_ID = ? "
        "ORDER BY 1, 2"));
    q.addBindValue(conversaoId);
    if (!q.exec())
        throw ErroVariavel(erroConsulta(q));
    while (q.next())
        variaveis.push_back({Aparar(q.value(2).toString()), QLatin1Char('@') + Aparar(q.value(3).toString()),
                             Aparar(q.value(4).toString())});
    // A row that could not be fetched ends the loop like the last one: never take it for the end.
    if (q.lastError().isValid())
        throw ErroVariavel(erroConsulta(q));
    return variaveis;
}

// Digits with an optional leading sign: "-12" passes, "1.0" does not.
bool ehInteiro(const QString& valor)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re.match(valor).hasMatch();
}

// A number with "." as the point and an optional exponent: "12", "-.5", "3." and "1.5e3" pass,
// "1,5" and "e3" do not.
bool ehNumero(const QString& valor)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return re.match(valor).hasMatch();
}

// The two differ only in where the "@NAME;" test looks. Trocar looks in the text as it came in,
// Substituir in the text replaced so far. So only Substituir also replaces an "@NAME;" that an
// earlier value brought in, and only when the name also occurs in the input.
enum class Variante { Substituir, Trocar };

// The most characters a replacement may bring a text to (or the text's own size, when it
// is larger): values that repeat variables multiply the text on every pass otherwise.
constexpr qsizetype kTamanhoMaximoTexto = 16 * 1024 * 1024;

// True when the name stands in the text as a whole word, or followed by ";", either way ignoring
// case. fim and inicio are only out-arguments.
bool usaPalavraOuPontoVirgula(const QString& texto, const QString& nome)
{
    int fim = 0, inicio = 0;
    return LocalizarPalavra(texto, nome, rfIgnoreCase, fim, inicio)
        || texto.toUpper().contains(nome.toUpper() + QLatin1Char(';'));
}

// Makes one pass over the variables in list order, each working on the text the earlier ones left.
// A variable is only considered when its name occurs in the input text, so a name that only a
// value brings in waits for the next pass. limite lets the text grow to 16 M characters, or keep
// its size when already larger, and crossing it throws.
QString substituir(const QString& texto, const std::vector<Variavel>& variaveis, const RegionalSettings& regional,
                   const LiteralTexto& literal, Variante variante)
{
    const QString entradaMaiuscula = texto.toUpper();
    const TReplaceFlags opcoes = TReplaceFlags(rfReplaceAll) | rfIgnoreCase;
    const qsizetype limite = std::max(kTamanhoMaximoTexto, texto.size());
    auto trocarPalavra = [&](const QString& em, const QString& nome, const QString& por, const Variavel& v) {
        std::optional<QString> r = SubstituirPalavraLimitada(em, nome, por, opcoes, limite);
        if (!r)
            throw ErroVariavel(QStringLiteral("O texto passaria de %1 caracteres ao substituir a variável %2; "
                                              "verifique se os valores das variáveis não se repetem.")
                                   .arg(limite)
                                   .arg(v.nome));
        return std::move(*r);
    };
    QString trabalho = texto;
    for (const Variavel& v : variaveis) {
        QString valor = v.valor;
        // A number may be written the Brazilian way: the thousands dots go and the comma becomes a
        // point, so "1.234,5" becomes "1234.5".
        if (v.tipo == QLatin1String("N")) {
            valor.remove(QLatin1Char('.'));
            valor.replace(QLatin1Char(','), QLatin1Char('.'));
        } else if (v.tipo == QLatin1String("D")) {
            // Every date is read, used or not: a bad one fails every call with an "@".
            const auto data = LerData(valor, regional);
            if (!data)
                throw ErroVariavel(QStringLiteral("A variável %1 é do tipo D (data), mas o seu valor \"%2\" não é uma "
                                                  "data válida no formato %3.")
                                       .arg(v.nome, v.valor, regional.ShortDateFormat));
            // The date is written month first whatever pattern it was read with, so under the
            // default "dd/mm/yyyy" the day and month change places.
            valor = FormatarDataHora(QStringLiteral("mm/dd/yyyy"), *data, regional);
        }
        const QString nomeMaiusculo = v.nome.toUpper();
        // A plain containment pre-filter: "@A" passes when only "@AB" is present, and the word
        // search below decides.
        if (!entradaMaiuscula.contains(nomeMaiusculo))
            continue;

        QString substituto;
        // C and D values become literals through the caller's LiteralTexto, or are quoted when
        // none is given. N, I, S and R values go in as they stand, and a variable of any other
        // type is never replaced.
        if (v.tipo == QLatin1String("C") || v.tipo == QLatin1String("D"))
            substituto = literal ? literal(valor) : LiteralTextoPadrao(valor);
        else if (v.tipo == QLatin1String("N") || v.tipo == QLatin1String("I") || v.tipo == QLatin1String("S")
                 || v.tipo == QLatin1String("R"))
            substituto = valor;
        else
            continue;

        const QString nomePontoVirgula = v.nome + QLatin1Char(';');
        auto testaPontoVirgula = [&](const QString& testado) {
            return testado.toUpper().contains(nomeMaiusculo + QLatin1Char(';'));
        };
        const bool numerico = v.tipo == QLatin1String("N") || v.tipo == QLatin1String("I");
        if (numerico && !(v.tipo == QLatin1String("N") ? ehNumero(valor) : ehInteiro(valor))) {
            // Only a value that would be written into the text is an error.
            int fim = 0, inicio = 0;
            const bool usada = LocalizarPalavra(trabalho, v.nome, rfIgnoreCase, fim, inicio)
                || (testaPontoVirgula(variante == Variante::Trocar ? texto : trabalho)
                    && LocalizarPalavra(trabalho, nomePontoVirgula, rfIgnoreCase, fim, inicio));
            if (usada)
                throw ErroVariavel(
                    QStringLiteral("A variável %1 é do tipo %2 (%3), mas o seu valor \"%4\" não é um número%5.")
                        .arg(v.nome, v.tipo,
                             v.tipo == QLatin1String("N") ? QStringLiteral("número") : QStringLiteral("inteiro"),
                             v.valor,
                             v.tipo == QLatin1String("N") ? QString() : QStringLiteral(" inteiro")));
            continue;
        }

        // Replaces every occurrence regardless of case. trocarPalavra throws, naming the variable,
        // when the result would pass limite.
        trabalho = trocarPalavra(trabalho, v.nome, substituto, v);
        // ";" is no delimiter, so "@NAME;" needs a replacement of its own.
        if (testaPontoVirgula(variante == Variante::Trocar ? texto : trabalho))
            trabalho = trocarPalavra(trabalho, nomePontoVirgula, substituto + QLatin1Char(';'), v);
    }
    return trabalho;
}

// A text without "@" comes back unchanged before any query runs. Otherwise the variables are read
// again on every call.
QString substituirLendo(const QString& texto, int conversaoId, DbConnection& conexao, const RegionalSettings& regional,
                        const LiteralTexto& literal, Variante variante)
{
    if (!texto.contains(QLatin1Char('@')))
        return texto;
    return substituir(texto, lerVariaveis(conversaoId, conexao), regional, literal, variante);
}

// The variables whose value leads back to themselves (see VariaveisEmCirculo).
std::vector<const Variavel*> circulares(const std::vector<Variavel>& variaveis)
{
    // The pairs keep the order of variaveis, so each index IndicesEmCirculo returns maps back to
    // its Variavel by position. The pointers are valid only while variaveis lives.
    QList<NomeValorVariavel> nomesValores;
    for (const Variavel& v : variaveis)
        nomesValores.append({v.nome, v.valor});
    std::vector<const Variavel*> resultado;
    for (qsizetype i : IndicesEmCirculo(nomesValores))
        resultado.push_back(&variaveis[static_cast<size_t>(i)]);
    return resultado;
}

// The memo gets the message and then an empty line. With acumular, erro also gets it between
// carriage returns, so several messages stay apart.
void relatar(const QString& frase, MemoLog* memo, bool acumular, QString& erro)
{
    if (memo) {
        memo->adicionar(frase);
        memo->adicionar(QString());
    }
    if (acumular)
        erro += QLatin1Char('\r') + frase + QLatin1Char('\r');
}

}  // namespace

QString LiteralTextoPadrao(const QString& valor)
{
    return TextoEntreAspas(valor);
}

bool ValorVariavelValido(const QString& tipo, const QString& valor, const RegionalSettings& regional)
{
    const QString v = Aparar(valor);
    if (tipo == QLatin1String("N")) {
        QString numero = v;
        numero.remove(QLatin1Char('.'));
        numero.replace(QLatin1Char(','), QLatin1Char('.'));
        return ehNumero(numero);
    }
    if (tipo == QLatin1String("I"))
        return ehInteiro(v);
    if (tipo == QLatin1String("D"))
        return LerData(v, regional).has_value();
    return true;
}

bool UsaVariavel(const QString& texto, const QString& nome) { return usaPalavraOuPontoVirgula(texto, nome); }

// An edge from i to j means i's value uses j's name, and a variable is listed when a walk from its
// edges comes back to it. With A = "@B+1", B = "@A" and C = "@A", A and B are listed but C is not,
// because nothing leads back to C. The indices refer to the input list.
QList<qsizetype> IndicesEmCirculo(const QList<NomeValorVariavel>& variaveis)
{
    // The first variable of a name is the one replaced (public ones come first).
    QList<qsizetype> unicas;
    for (qsizetype i = 0; i < variaveis.size(); ++i) {
        const bool repetida = std::any_of(unicas.begin(), unicas.end(), [&](qsizetype u) {
            return variaveis[u].nome.compare(variaveis[i].nome, Qt::CaseInsensitive) == 0;
        });
        if (!repetida)
            unicas.append(i);
    }
    const size_t n = static_cast<size_t>(unicas.size());
    std::vector<std::vector<size_t>> nomeadas(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (UsaVariavel(variaveis[unicas[i]].valor, variaveis[unicas[j]].nome))
                nomeadas[i].push_back(j);
    QList<qsizetype> resultado;
    for (size_t i = 0; i < n; ++i) {
        // Is i reachable from the variables its value names?
        std::vector<bool> visto(n, false);
        std::vector<size_t> pendentes = nomeadas[i];
        bool volta = false;
        while (!pendentes.empty() && !volta) {
            const size_t k = pendentes.back();
            pendentes.pop_back();
            // Reaching i again closes the circle; a value such as A = "@A" ends here on the first
            // step.
            if (k == i)
                volta = true;
            else if (!visto[k]) {
                // Each variable is expanded only once, so the walk ends even when other circles do
                // not pass through i.
                visto[k] = true;
                pendentes.insert(pendentes.end(), nomeadas[k].begin(), nomeadas[k].end());
            }
        }
        if (volta)
            resultado.append(unicas[i]);
    }
    return resultado;
}

// Names of the public variables and of the conversion's own, with "@" put in front and trimmed by
// the query. A name defined in both places appears twice.
QStringList GetListaVariaveis(int AConversaoId, DbConnection& AConexao)
{
    QStringList nomes;
    QSqlQuery q(AConexao.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT '@' || TRIM(FV.VESK_VARIAVEIS_VAR) AS VESK_VARIAVEIS_VAR "
                             "FROM VESK_VARIAVEIS FV WHERE FV.VESK_CONVERSAO_ID IS NULL "
                             "UNION ALL "
                             "SELECT '@' || TRIM(FV.VESK_VARIAVEIS_VAR) AS VESK_VARIAVEIS_VAR "
                             "FROM VESK_VARIAVEIS FV WHERE FV.VESK_CONVERSAO_ID = ?"));
    q.addBindValue(AConversaoId);
    if (!q.exec())
        throw ErroVariavel(erroConsulta(q));
    while (q.next())
        nomes << Aparar(q.value(0).toString());
    return nomes;
}

QString SubstituirVariaveis(const QString& ATexto, int AConversaoId, DbConnection& AConexao,
                            const RegionalSettings& regional, const LiteralTexto& literal)
{
    return substituirLendo(ATexto, AConversaoId, AConexao, regional, literal, Variante::Substituir);
}

QString TrocarVariaveis(const QString& ATexto, int AConversaoId, DbConnection& AConexao,
                        const RegionalSettings& regional, const LiteralTexto& literal)
{
    return substituirLendo(ATexto, AConversaoId, AConexao, regional, literal, Variante::Trocar);
}

// Reads the variables once and passes over the text while any "@" remains. The circle check is
// built only when a second pass is needed. Any "@" that a pass leaves unchanged, including one
// that names no variable, ends as NaoEncontrada.
SubstituicaoRepetida SubstituirVariaveisRepetindo(const QString& ATexto, int AConversaoId, DbConnection& AConexao,
                                                  bool ATrocar, const RegionalSettings& regional,
                                                  const LiteralTexto& literal)
{
    if (!ATexto.contains(QLatin1Char('@')))
        return {ATexto, FimSubstituicao::Completa};
    const Variante variante = ATrocar ? Variante::Trocar : Variante::Substituir;
    const std::vector<Variavel> variaveis = lerVariaveis(AConversaoId, AConexao);
    QString atual = substituir(ATexto, variaveis, regional, literal, variante);
    std::optional<std::vector<const Variavel*>> emCirculo;
    // Each pass resolves one more link of a chain of variables; a chain longer than the
    // number of variables can only be a circle.
    size_t passosRestantes = variaveis.size() + 1;
    while (atual.contains(QLatin1Char('@'))) {
        if (!emCirculo)
            emCirculo = circulares(variaveis);
        const bool circular = std::any_of(emCirculo->begin(), emCirculo->end(),
                                          [&](const Variavel* v) { return usaPalavraOuPontoVirgula(atual, v->nome); });
        // The post-decrement allows that many further passes. With two variables, three more
        // passes run after the first, and the fourth check returns Circular.
        if (circular || passosRestantes-- == 0)
            return {atual, FimSubstituicao::Circular};
        const QString novo = substituir(atual, variaveis, regional, literal, variante);
        if (novo == atual)
            return {atual, FimSubstituicao::NaoEncontrada};
        atual = novo;
    }
    return {atual, FimSubstituicao::Completa};
}

// Always does a plain replacement (not Trocar), and AErro is cleared first, so it stays empty when
// every variable resolved. The text is returned however the replacement ended. ErroVariavel from
// reading or from a bad value is not caught here.
QString SubstituirVariaveisDefault(const QString& ATexto, int AConversaoId, DbConnection& AConexao, MemoLog* AMemo,
                                   int AThread, bool AAcumularErro, QString& AErro, const RegionalSettings& regional,
                                   const LiteralTexto& literal)
{
    AErro.clear();
    const SubstituicaoRepetida r = SubstituirVariaveisRepetindo(ATexto, AConversaoId, AConexao, false, regional, literal);
    const QString sufixo = QStringLiteral(" no valor Default Thread (") + QString::number(AThread) + QLatin1Char(')');
    if (r.fim == FimSubstituicao::Circular)
        relatar(QStringLiteral("Referência circular de variáveis em ") + r.texto + sufixo, AMemo, AAcumularErro, AErro);
    else if (r.fim == FimSubstituicao::NaoEncontrada)
        relatar(QStringLiteral("Variável não encontrada ") + r.texto + sufixo, AMemo, AAcumularErro, AErro);
    return r.texto;
}
