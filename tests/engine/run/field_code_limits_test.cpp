// Field code that would take all the memory, or all the time (the time limit of one call
// of a field's code in a run), in a real conversion run:
// the record fails with the limit in the run's log, as any failing field code, and the
// run goes on with the next records. The run is the process's own thread, as in the
// desktop program and the service.
#include "conversion_fixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QStringList nomesNoDestino(BaseDeTeste& destino)
{
    QSqlQuery q(destino.conexao().database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID, NOME FROM PESSOAS ORDER BY ID")));
    QStringList r;
    while (q.next())
        r << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return r;
}

}  // namespace

TEST(FieldCodeLimitsInARun, ARecordWhoseCodeOutgrowsTheLimitsFailsAndTheRunGoesOn)
{
    ConversaoDeTeste t(BaseReal::SQLite, BaseReal::SQLite);
    t.origem().executar({QStringLiteral("CREATE TABLE PESSOAS (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))"),
                         QStringLiteral("INSERT INTO PESSOAS VALUES (1, 'Ana'), (2, 'dobra'), (3, 'enorme'), (4, 'Bia'), (5, 'sem fim'), (6, 'Caio')")});
    t.destino().executar({QStringLiteral("CREATE TABLE PESSOAS (ID INTEGER PRIMARY KEY, NOME VARCHAR(60))")});
    const int id = t.tabela(QStringLiteral("PESSOAS"), QStringLiteral("PESSOAS"), 1);
    t.kb().executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'S', "
                                   "VESK_CONVERSAO_CAMPOS_CODE = ? WHERE VESK_CONVERSAO_TABELAS_ID = ? AND "
                                   "UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = 'NOME'"),
                    {QStringLiteral("function fMain(_AValue: Variant): Variant;\nvar s: String;\nbegin\n"
                                    "  if _AValue = 'dobra' then begin s := 'x'; while True do s := s + s; end;\n"
                                    "  if _AValue = 'enorme' then s := StringOfChar('x', 2147483647);\n"
                                    "  if _AValue = 'sem fim' then while True do try s := 'y'; except end;\n"
                                    "  Result := '[' + VarToStr(_AValue) + ']';\nend;"),
                     id});
    OpcoesExecucao o;
    o.abortar = false;
    const ResultadoExecucao r = t.executar(o);
    ASSERT_TRUE(r.terminou);
    const QString log = r.textoLog();
    for (const char* limite : {"Texto grande demais (134217728 caracteres): o limite é de 67108864 caracteres",
                               "Texto grande demais (2147483647 caracteres): o limite é de 67108864 caracteres",
                               "Tempo limite de execução do script esgotado (30000 ms)."})
        EXPECT_TRUE(log.contains(QString::fromUtf8(limite))) << limite << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Processo Abortado"))) << log.toStdString();
    const QStringList nomes = nomesNoDestino(t.destino());
    EXPECT_TRUE(nomes.contains(QStringLiteral("1|[Ana]"))) << nomes.join(' ').toStdString();
    EXPECT_TRUE(nomes.contains(QStringLiteral("4|[Bia]"))) << nomes.join(' ').toStdString();
    EXPECT_TRUE(nomes.contains(QStringLiteral("6|[Caio]"))) << nomes.join(' ').toStdString();
}
