/*
 * Inserts test variables and their input-form rows straight into the knowledge base through
 * ExecutarNaBase with positional parameters. Zero ids and empty texts become typed SQL NULLs
 * instead of 0 or empty strings. A form row refers to a variable by the id InserirVariavelKb
 * returns, so the variable is inserted first.
 */
#include "tests/editors/project/variables_kb.h"

#include "common/connection/db_connection.h"
#include "common/repository/project_repository_query.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QVariant textoOuNulo(const char* texto)
{
    // An empty C string gives a null QString-typed variant; anything else is read as UTF-8.
    return *texto ? QVariant(QString::fromUtf8(texto)) : QVariant(QMetaType::fromType<QString>());
}

}  // namespace

int InserirVariavelKb(DbConnection& kb, const QString& nome, const QString& tipo, const QString& valor, int projeto,
                      int grupo)
{
    // With grupo 0 the group comes from the project: projeto 7 gives 2, projeto 0 gives 1. Projeto
    // 0 also binds a null int for VESK_CONVERSAO_ID.
    QSqlQuery q = ExecutarNaBase(kb,
                                 QStringLiteral("INSERT INTO VESK_VARIAVEIS (VESK_VARIAVEIS_TIPO, VESK_VARIAVEIS_VAR, "
                                                "VESK_VARIAVEIS_TYPE, VESK_VARIAVEIS_VALOR, VESK_CONVERSAO_ID) "
                                                "VALUES (?, ?, ?, ?, ?) RETURNING VESK_VARIAVEIS_ID"),
                                 {grupo ? grupo : (projeto ? 2 : 1), nome, tipo, valor,
                                  projeto ? QVariant(projeto) : QVariant(QMetaType::fromType<int>())});
    // Reads the id from RETURNING; yields 0 when no row comes back.
    return ProximoRegistro(q) ? q.value(0).toInt() : 0;
}

void InserirLinhaFormKb(DbConnection& kb, const LinhaFormDeTeste& l)
{
    // Label and hint are always bound as text, even when empty, while lado 0, sql and retorno may
    // be NULL.
    ExecutarNaBase(kb,
                   QStringLiteral("INSERT INTO VESK_VARIAVEIS_FORM (VESK_VARIAVEIS_ID, VESK_VARIAVEIS_FORM_LABEL, "
                                  "VESK_VARIAVEIS_FORM_TYPE_FIND, VESK_VARIAVEIS_FORM_SQL_FIND, "
                                  "VESK_VARIAVEIS_FORM_FIELD_GET, VESK_VARIAVEIS_FORM_ORDEM, VESK_VARIAVEIS_FORM_MULT_SELECT, "
                                  "VESK_VARIAVEIS_FORM_ATIVO, VESK_VARIAVEIS_FORM_REQUIRED, VESK_VARIAVEIS_FORM_HINT, "
                                  "VESK_VARIAVEIS_FORM_LIST_TABLES) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {l.variavelId, QString::fromUtf8(l.label), l.lado ? QVariant(l.lado) : QVariant(QMetaType::fromType<int>()),
                    textoOuNulo(l.sql), textoOuNulo(l.retorno), l.ordem, QLatin1String(l.multi), QLatin1String(l.ativo),
                    QLatin1String(l.obrigatorio), QString::fromUtf8(l.hint), QLatin1String(l.listaTabelas)});
}
