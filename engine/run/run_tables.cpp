/*
 * Splits a table list into trimmed lines, reads a line's name and id through the shared table-list
 * parser, and orders a run's lines through the knowledge base. Ids are parsed as numbers before
 * they go into the statement, so no line text reaches the SQL. When a registry is given, each
 * returned table is recorded for the calling thread, all stamped with one instant.
 */
#include "engine/run/run_tables.h"

#include "common/connection/db_connection.h"
#include "common/runtime/thread_registry.h"
#include "common/text/table_list_line.h"

#include <QRegularExpression>
#include <QSqlQuery>

QStringList LinhasTabelas(const QString& tabelas)
{
    QStringList linhas;
    // A line of spaces survives SkipEmptyParts, hence the trim check below: "A\r\n  \r\nB" yields
    // "A" and "B".
    for (const QString& linha : tabelas.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!linha.trimmed().isEmpty())
            linhas << linha.trimmed();
    return linhas;
}

QString NomeDaLinhaTabela(const QString& linha) { return LerLinhaListaTabelas(linha).nome; }

int IdDaLinhaTabela(const QString& linha) { return LerLinhaListaTabelas(linha).id.toInt(); }

std::optional<QStringList> OrdenarTabelasExecucao(const QStringList& linhas, DbConnection& vesk,
                                                  RegistroThreads* registro, int threadId)
{
    QStringList primeira, segunda;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        bool ok = false;
        // toLongLong fails on an empty or non-numeric id, so one line such as "CLIENTES" with no
        // "(id)" makes the whole ordering return none.
        const qlonglong id = LerLinhaListaTabelas(linha).id.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        (i < 1301 ? primeira : segunda) << QString::number(id);
    }
    // With no lines there is no id for the IN list, so the result is none rather than an empty
    // list.
    if (primeira.isEmpty())
        return std::nullopt;
    QString sql = QStringLiteral(
        "SELECT TRIM(FC.VESK_CONVERSAO_TABELA_DESTINO)||'('||FC.VESK_CONVERSAO_TABELAS_ID||')' TABELA, "
        "TRIM(FC.VESK_CONVERSAO_TABELA_DESTINO) AS TABELA2, FC.VESK_CONVERSAO_ORDEM FROM VESK_CONVERSAO_TABELAS FC "
        "WHERE FC.VESK_CONVERSAO_TABELAS_ID IN (%1)")
                      .arg(primeira.join(QStringLiteral(", ")));
    if (!segunda.isEmpty())
        sql += QStringLiteral(" OR FC.VESK_CONVERSAO_TABELAS_ID IN (%1)").arg(segunda.join(QStringLiteral(", ")));
    sql += QStringLiteral(" ORDER BY FC.VESK_CONVERSAO_ORDEM");
    QSqlQuery q(vesk.database());
    if (!q.exec(sql))
        return std::nullopt;
    QStringList ordenadas;
    // One reading of the server's clock for the whole list: they all wait from now.
    const QDateTime agora = registro ? HoraDoServidorOuLocal(&vesk)() : QDateTime();
    const FonteHora hora = [agora] { return agora; };
    while (q.next()) {
        // Column 0 is rebuilt from the knowledge base as "NAME(id)", so a table renamed there
        // comes back under its current name; column 2 is the order handed to the registry.
        ordenadas << q.value(0).toString().trimmed();
        if (registro)
            registro->SetTabelasThreads(threadId, q.value(2).toInt(), q.value(1).toString().trimmed(), kStatusWaiting, hora);
    }
    return ordenadas;
}
