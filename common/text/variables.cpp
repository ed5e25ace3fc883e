#include "common/text/variables.h"

#include "common/text/general_routines.h"

#include "common/connection/db_connection.h"
#include "common/text/datetime_format.h"
#include "common/text/whole_word.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <vector>

namespace {

struct Variavel {
    QString tipo;    // one letter
    QString nome;    // "@" + trimmed name
    QString valor;   // trimmed
};

QString erroConsulta(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString texto = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return QStringLiteral("Erro ao ler as variáveis da base de conhecimento: %1").arg(texto);
}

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
    return variaveis;
}

bool ehInteiro(const QString& valor)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re.match(valor).hasMatch();
}

bool ehNumero(const QString& valor)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return re.match(valor).hasMatch();
}

enum class Variante { Substituir, Trocar };

struct Resultado {
    QString texto;
    int variaveisLidas = 0;
};

Resultado substituir(const QString& texto, int conversaoId, DbConnection& conexao,
                     const RegionalSettings& regional, const LiteralTexto& literal, Variante variante)
{
    if (!texto.contains(QLatin1Char('@')))
        return {texto, 0};
    const std::vector<Variavel> variaveis = lerVariaveis(conversaoId, conexao);
    const QString entradaMaiuscula = texto.toUpper();
    const TReplaceFlags opcoes = TReplaceFlags(rfReplaceAll) | rfIgnoreCase;
    QString trabalho = texto;
    for (const Variavel& v : variaveis) {
        QString valor = v.valor;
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
            valor = FormatarDataHora(QStringLiteral("mm/dd/yyyy"), *data, regional);
        }
        const QString nomeMaiusculo = v.nome.toUpper();
        if (!entradaMaiuscula.contains(nomeMaiusculo))
            continue;

        QString substituto;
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

        trabalho = SubstituirPalavra(trabalho, v.nome, substituto, opcoes);
        // ";" is no delimiter, so "@NAME;" needs a replacement of its own.
        if (testaPontoVirgula(variante == Variante::Trocar ? texto : trabalho))
            trabalho = SubstituirPalavra(trabalho, nomePontoVirgula, substituto + QLatin1Char(';'), opcoes);
    }
    return {trabalho, static_cast<int>(variaveis.size())};
}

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
    QString v = valor;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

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
    return substituir(ATexto, AConversaoId, AConexao, regional, literal, Variante::Substituir).texto;
}

QString TrocarVariaveis(const QString& ATexto, int AConversaoId, DbConnection& AConexao,
                        const RegionalSettings& regional, const LiteralTexto& literal)
{
    return substituir(ATexto, AConversaoId, AConexao, regional, literal, Variante::Trocar).texto;
}

QString SubstituirVariaveisDefault(const QString& ATexto, int AConversaoId, DbConnection& AConexao, MemoLog* AMemo,
                                   int AThread, bool AAcumularErro, QString& AErro, const RegionalSettings& regional,
                                   const LiteralTexto& literal)
{
    AErro.clear();
    if (!ATexto.contains(QLatin1Char('@')))
        return ATexto;
    Resultado passo = substituir(ATexto, AConversaoId, AConexao, regional, literal, Variante::Substituir);
    QString atual = passo.texto;
    // Each pass resolves one more link of a chain of variables; a chain longer than the
    // number of variables can only be a circle.
    int passosRestantes = passo.variaveisLidas + 1;
    while (atual.contains(QLatin1Char('@'))) {
        if (passosRestantes-- <= 0) {
            relatar(QStringLiteral("Referência circular de variáveis em ") + atual + QStringLiteral(" no valor Default Thread (")
                        + QString::number(AThread) + QLatin1Char(')'),
                    AMemo, AAcumularErro, AErro);
            break;
        }
        passo = substituir(atual, AConversaoId, AConexao, regional, literal, Variante::Substituir);
        if (passo.texto == atual) {
            relatar(QStringLiteral("Variável não encontrada ") + atual + QStringLiteral(" no valor Default Thread (")
                        + QString::number(AThread) + QLatin1Char(')'),
                    AMemo, AAcumularErro, AErro);
            break;
        }
        atual = passo.texto;
    }
    return atual;
}
