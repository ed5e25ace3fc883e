/*
 * Reads and writes VESK_VARIAVEIS rows through the knowledge-base connection, and checks a
 * variable before it is saved. Reads go through ExecutarNaBase and ProximoRegistro with bound
 * parameters. Writes go through the local executar wrapper around ExecutarScriptSQL, which passes
 * back its success flag. The cycle check rebuilds, for each project that can see the edited
 * variable, the ordered list of "@" names and values. The edited variable's unsaved name and value
 * replace its stored row, and IndicesEmCirculo is asked whether its position lies on a cycle.
 */
#include "editors/project/cadastro_variaveis.h"

#include "common/repository/project_repository_query.h"
#include "common/text/variables.h"
#include "dbaccess/script/script_runner.h"

#include <QMap>
#include <QSet>

namespace {

// Zero becomes a null of int type, so a project of 0 is written as NULL rather than 0.
QVariant inteiroOuNulo(int valor) { return valor ? QVariant(valor) : QVariant(QMetaType::fromType<int>()); }

bool executar(const AmbienteScriptSQL& ambiente, DbConnection& kb, const QString& sql, const QStringList& tipos,
              const QVariantList& valores)
{
    return ExecutarScriptSQL(ambiente, sql, &kb, tipos, valores, false, false, nullptr, QString(), nullptr, false, true);
}

// A stored variable as the cycle check needs it.
struct VariavelLida {
    int id;
    QString nome;    // "@" + trimmed name
    QString valor;   // trimmed
    int projeto;     // 0: none
};

}  // namespace

QList<LinhaArvoreVariavel> LerVariaveisArvore(DbConnection& kb, int projeto)
{
    // Rows with a NULL project and the given project's rows are fetched in one query; names are
    // trimmed.
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT FV.VESK_VARIAVEIS_ID, FV.VESK_VARIAVEIS_TIPO, FV.VESK_VARIAVEIS_VAR\n"
                                                "FROM VESK_VARIAVEIS FV\n"
                                                "WHERE FV.VESK_CONVERSAO_ID IS NULL\n"
                                                "UNION ALL\n"
                                                "SELECT FV.VESK_VARIAVEIS_ID, FV.VESK_VARIAVEIS_TIPO, FV.VESK_VARIAVEIS_VAR\n"
                                                "FROM VESK_VARIAVEIS FV\n"
                                                "WHERE FV.VESK_CONVERSAO_ID = ?"),
                                 {projeto});
    QList<LinhaArvoreVariavel> linhas;
    while (ProximoRegistro(q))
        linhas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed()});
    return linhas;
}

std::optional<DadosVariavel> LerVariavel(DbConnection& kb, int id)
{
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("SELECT FV.VESK_VARIAVEIS_TIPO, FV.VESK_VARIAVEIS_VAR, FV.VESK_VARIAVEIS_DESC,\n"
                                                "       FV.VESK_VARIAVEIS_TYPE, FV.VESK_VARIAVEIS_VALOR, FV.VESK_CONVERSAO_ID\n"
                                                "FROM VESK_VARIAVEIS FV\n"
                                                "WHERE FV.VESK_VARIAVEIS_ID = ?"),
                                 {id});
    // A missing row yields nullopt, not an exception.
    if (!ProximoRegistro(q))
        return std::nullopt;
    DadosVariavel v;
    v.id = id;
    v.grupo = q.value(0).toInt();
    v.nome = q.value(1).toString().trimmed();
    v.descricao = q.value(2).toString().trimmed();
    v.tipoValor = q.value(3).toString().trimmed();
    // The value is kept untrimmed here, unlike the other text columns; saving trims it.
    v.valor = q.value(4).toString();
    // A NULL project reads as 0 through QVariant::toInt.
    v.projeto = q.value(5).toInt();
    return v;
}

QString ProblemaValorVariavel(const QString& tipoValor, const QString& valor, const RegionalSettings& regional)
{
    if (ValorVariavelValido(tipoValor, valor, regional))
        return {};
    if (tipoValor == QLatin1String("N"))
        return QStringLiteral("Valor Inválido para a Variável do Tipo N-Número. Informe um número, por exemplo 1.234,56.");
    if (tipoValor == QLatin1String("I"))
        return QStringLiteral("Valor Inválido para a Variável do Tipo I-Integer. Informe um número inteiro.");
    return QStringLiteral("Valor Inválido para a Variável do Tipo D-Date. Informe uma data no formato %1.")
        .arg(regional.ShortDateFormat);
}

QString ProblemaCirculoVariavel(DbConnection& kb, const DadosVariavel& variavel)
{
    // Every variable, in the order the replacement reads them: public ones first.
    QSqlQuery q = ExecutarNaBase(kb, QStringLiteral("SELECT FV.VESK_VARIAVEIS_ID, FV.VESK_VARIAVEIS_VAR, "
                                                    "FV.VESK_VARIAVEIS_VALOR, FV.VESK_CONVERSAO_ID\n"
                                                    "FROM VESK_VARIAVEIS FV\n"
                                                    "ORDER BY FV.VESK_CONVERSAO_ID NULLS FIRST, FV.VESK_VARIAVEIS_ID"));
    QList<VariavelLida> todas;
    while (ProximoRegistro(q)) {
        const int id = q.value(0).toInt();
        // The edited variable's stored row is skipped, so its saved value cannot stand in for the
        // unsaved one.
        if (id != variavel.id)
            todas.append({id, QLatin1Char('@') + q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                          q.value(3).toInt()});
    }
    // An altered variable keeps its project; a new one gets the one the editor gives it.
    const int projeto = variavel.projeto;
    const VariavelLida editada{variavel.id, QLatin1Char('@') + variavel.nome.trimmed(), variavel.valor.trimmed(), projeto};

    // The projects that see the variable: its own, or every one when it has none.
    QList<int> projetos;
    // A variable with a project is checked only in that project's scope.
    if (projeto)
        projetos.append(projeto);
    else {
        projetos.append(0);   // the public variables alone
        // Each project id is added once, in query order (NULL first, then ascending project, then
        // id).
        QSet<int> vistos;
        for (const VariavelLida& v : todas)
            if (v.projeto && !vistos.contains(v.projeto)) {
                vistos.insert(v.projeto);
                projetos.append(v.projeto);
            }
    }
    for (int p : projetos) {
        QList<NomeValorVariavel> escopo;
        // Stays -1 until the edited variable is appended, then holds its index in escopo for the
        // cycle test.
        qsizetype posicao = -1;
        auto incluir = [&](const VariavelLida& v) {
            // Address comparison: only the editada object matches, never an element of todas.
            if (&v == &editada)
                posicao = escopo.size();
            escopo.append({v.nome, v.valor});
        };
        // Scope order is: public variables, then the edited one if it has no project, then project
        // p's variables, then the edited one if it has a project. For example, @X of project 7,
        // with publics @A and @B and project 7's @C, gives @A, @B, @C, @X.
        for (const VariavelLida& v : todas)
            if (!v.projeto)
                incluir(v);
        if (!projeto)
            incluir(editada);
        for (const VariavelLida& v : todas)
            if (p && v.projeto == p)
                incluir(v);
        if (projeto)
            incluir(editada);

        const QList<qsizetype> circulo = IndicesEmCirculo(escopo);
        // No cycle through the edited variable in this scope, so the next project is tried.
        if (!circulo.contains(posicao))
            continue;
        // A direct self-reference gets its own message ahead of the general cycle message.
        if (UsaVariavel(editada.valor, editada.nome))
            return QStringLiteral("Atenção o Valor da Variável %1 não pode conter a própria variável (%1).").arg(editada.nome);
        // Names are listed in two passes: first the cycle members the edited value names directly,
        // then the rest, without repeats. For example, with @A = "@B" and cycle members @B and @C,
        // the list reads "@B, @C".
        QStringList outras;
        for (qsizetype i : circulo)
            if (i != posicao && UsaVariavel(editada.valor, escopo[i].nome))
                outras << escopo[i].nome;
        for (qsizetype i : circulo)
            if (i != posicao && !outras.contains(escopo[i].nome))
                outras << escopo[i].nome;
        return QStringLiteral("Atenção o Valor da Variável %1 forma um ciclo com a(s) variável(is) %2: uma variável "
                              "não pode depender dela mesma.")
            .arg(editada.nome, outras.join(QStringLiteral(", ")));
    }
    // Empty: no scope puts the edited variable on a cycle.
    return {};
}

bool GravarVariavel(const AmbienteScriptSQL& ambiente, DbConnection& kb, const DadosVariavel& v)
{
    // A description that is blank after trimming is stored as NULL through TextoNulo.
    const QVariant descricao = v.descricao.trimmed().isEmpty() ? TextoNulo() : QVariant(v.descricao.trimmed());
    if (v.id == 0) {
        // A new variable in the public group gets no project even when v.projeto is set; any other
        // group takes v.projeto, and 0 still becomes NULL through inteiroOuNulo.
        const int projeto = v.grupo == kGrupoPublicas ? 0 : v.projeto;
        return executar(ambiente, kb,
                        QStringLiteral("INSERT INTO VESK_VARIAVEIS (VESK_VARIAVEIS_TIPO, VESK_VARIAVEIS_VAR, "
                                       "VESK_VARIAVEIS_TYPE, VESK_VARIAVEIS_VALOR, VESK_CONVERSAO_ID, VESK_VARIAVEIS_DESC) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("ftInteger"), QStringLiteral("ftString"), QStringLiteral("ftString"),
                         QStringLiteral("ftMemo"), QString(), QString()},
                        {v.grupo, v.nome.trimmed(), v.tipoValor, v.valor.trimmed(), inteiroOuNulo(projeto), descricao});
    }
    // Altering writes name, type, value and description only; group and project stay as stored, so
    // changing them goes through MoverVariavel.
    return executar(ambiente, kb,
                    QStringLiteral("UPDATE VESK_VARIAVEIS SET VESK_VARIAVEIS_VAR = ?, VESK_VARIAVEIS_TYPE = ?, "
                                   "VESK_VARIAVEIS_VALOR = ?, VESK_VARIAVEIS_DESC = ? WHERE VESK_VARIAVEIS_ID = ?"),
                    {QStringLiteral("ftString"), QStringLiteral("ftString"), QStringLiteral("ftMemo"), QString(),
                     QStringLiteral("ftInteger")},
                    {v.nome.trimmed(), v.tipoValor, v.valor.trimmed(), descricao, v.id});
}

bool ExcluirVariavel(const AmbienteScriptSQL& ambiente, DbConnection& kb, int id)
{
    return executar(ambiente, kb, QStringLiteral("DELETE FROM VESK_VARIAVEIS FV WHERE FV.VESK_VARIAVEIS_ID = ?"),
                    {QStringLiteral("ftInteger")}, {id});
}

bool MoverVariavel(const AmbienteScriptSQL& ambiente, DbConnection& kb, int id, int grupo, int projetoAtual)
{
    // The public group clears the project; any other group takes projetoAtual, which is written as
    // NULL when it is 0.
    const int projeto = grupo == kGrupoPublicas ? 0 : projetoAtual;
    return executar(ambiente, kb,
                    QStringLiteral("UPDATE VESK_VARIAVEIS SET VESK_VARIAVEIS_TIPO = ?, VESK_CONVERSAO_ID = ? "
                                   "WHERE VESK_VARIAVEIS_ID = ?"),
                    {QStringLiteral("ftInteger"), QString(), QStringLiteral("ftInteger")},
                    {grupo, inteiroOuNulo(projeto), id});
}
