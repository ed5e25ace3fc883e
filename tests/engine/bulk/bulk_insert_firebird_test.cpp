// Bulk insert into an embedded Firebird database: the fixed-width external file, the
// external table and its copy, with nothing shifted, cut or silently replaced.
#include "tests/support/fidelity_table.h"
#include "tests/engine/bulk/bulk_fixture.h"

#include "engine/bulk/firebird_external_file.h"

#include <QFile>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

int contarDestino(CargaDeTeste& t, const QString& tabela)
{
    return t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

}  // namespace

TEST(BulkFirebird, ValueWiderThanItsColumnIsRefusedInsteadOfShiftingTheRow)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    // SQLite keeps a declared width without enforcing it.
    t.origem().executar({QStringLiteral("CREATE TABLE CURTOS (ID INTEGER PRIMARY KEY, SIGLA VARCHAR(3), NOME VARCHAR(20))"),
                         QStringLiteral("INSERT INTO CURTOS VALUES (1, 'SP', 'São Paulo'), (2, 'LONGA', 'Rio'), (3, 'MG', 'Minas')")});
    t.destino().executar({QStringLiteral("CREATE TABLE CURTOS (ID INTEGER NOT NULL PRIMARY KEY, SIGLA VARCHAR(10), NOME VARCHAR(20))")});
    t.tabela(QStringLiteral("CURTOS"), QStringLiteral("CURTOS"), 1);
    const ResultadoCarga r = t.executarBulk();
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT ID, SIGLA, NOME FROM CURTOS ORDER BY ID")),
              (QList<QStringList>{{"1", "SP", "São Paulo"}, {"3", "MG", "Minas"}}))
        << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("Registro (2) Valor: 2          "))) << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("Erro Campo: SIGLA")));
}

TEST(BulkFirebird, SixtyFourBitIntegersArriveWholeInColumnsThatHoldThem)
{
    // SQLite's INTEGER holds 64 bits whatever it declares.
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    t.origem().executar({QStringLiteral("CREATE TABLE GRANDES (ID INTEGER PRIMARY KEY, GRANDE INTEGER, EXATO INTEGER)"),
                         QStringLiteral("INSERT INTO GRANDES VALUES (1, 9223372036854775807, -9223372036854775808), "
                                        "(2, -9007199254740993, 123456789012345678), (3, 7, -7)")});
    t.destino().executar({QStringLiteral("CREATE TABLE GRANDES (ID INTEGER NOT NULL PRIMARY KEY, GRANDE BIGINT, EXATO NUMERIC(18,0))")});
    t.tabela(QStringLiteral("GRANDES"), QStringLiteral("GRANDES"), 1);
    const ResultadoCarga r = t.executarBulk();
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT ID, GRANDE, EXATO FROM GRANDES ORDER BY ID")),
              (QList<QStringList>{{"1", "9223372036854775807", "-9223372036854775808"},
                                  {"2", "-9007199254740993", "123456789012345678"},
                                  {"3", "7", "-7"}}))
        << r.textoLog().toStdString();
}

TEST(BulkFirebird, LargeObjectsAndValuesTheFileCannotHoldArriveAsTheyAre)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    const QString longo = QString(40000, QLatin1Char('x')) + QStringLiteral("ção");
    t.origem().executar({QStringLiteral("CREATE TABLE NOTAS (ID INTEGER PRIMARY KEY, NOTA TEXT, FOTO BLOB, SINAL VARCHAR(5))"),
                         QStringLiteral("INSERT INTO NOTAS VALUES (1, 'curta', NULL, 'a'), (2, '%1', NULL, 'b'), (3, NULL, NULL, NULL), "
                                        "(4, ' margens \t', X'00FF2000', '¨'), (5, 'fim ', X'', 'c')")
                             .arg(longo)});
    t.destino().executar({QStringLiteral("CREATE TABLE NOTAS (ID INTEGER NOT NULL PRIMARY KEY, NOTA BLOB SUB_TYPE TEXT, "
                                         "FOTO BLOB SUB_TYPE BINARY, SINAL VARCHAR(5))")});
    t.tabela(QStringLiteral("NOTAS"), QStringLiteral("NOTAS"), 1);
    const ResultadoCarga r = t.executarBulk();
    // The text large object keeps its blanks; bytes, the null marker itself and a text
    // beyond the file's widest column come through untouched.
    EXPECT_EQ(LinhasDaConsulta(t.destino(), QStringLiteral("SELECT ID, FOTO, SINAL FROM NOTAS ORDER BY ID")),
              (QList<QStringList>{{"1", "NULL", "a"}, {"2", "NULL", "b"}, {"3", "NULL", "NULL"}, {"4", "00ff2000", "¨"}, {"5", "", "c"}}))
        << r.textoLog().toStdString();
    // Text blobs come back from QIBASE as their UTF-8 bytes.
    QStringList notas;
    QSqlQuery q(t.destino().conexao().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT NOTA FROM NOTAS ORDER BY ID")));
    while (q.next())
        notas << (q.value(0).isNull() ? QStringLiteral("NULL")
                  : q.value(0).typeId() == QMetaType::QByteArray ? QString::fromUtf8(q.value(0).toByteArray())
                                                                  : q.value(0).toString());
    EXPECT_EQ(notas, (QStringList{QStringLiteral("curta"), longo, QStringLiteral("NULL"), QStringLiteral(" margens \t"),
                                  QStringLiteral("fim ")}));
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA("))) << r.textoLog().toStdString();
}

TEST(BulkFirebird, AwkwardColumnNamesAreQuotedAlike)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    t.origem().executar({QStringLiteral("CREATE TABLE NOMES (ID INTEGER PRIMARY KEY, \"POSITION\" INTEGER, \"DESCRIÇÃO\" VARCHAR(20), "
                                        "ATIVO BOOLEAN)"),
                         QStringLiteral("INSERT INTO NOMES VALUES (1, 10, 'um', 1), (2, NULL, 'dois', 0), (3, 30, NULL, NULL)")});
    t.destino().executar({QStringLiteral("CREATE TABLE NOMES (ID INTEGER NOT NULL PRIMARY KEY, \"POSITION\" INTEGER, "
                                         "\"DESCRIÇÃO\" VARCHAR(20), ATIVO BOOLEAN)")});
    t.tabela(QStringLiteral("NOMES"), QStringLiteral("NOMES"), 1);
    const ResultadoCarga r = t.executarBulk();
    EXPECT_EQ(LinhasDaConsulta(t.destino(),
                                 QStringLiteral("SELECT ID, \"POSITION\", \"DESCRIÇÃO\", ATIVO FROM NOMES ORDER BY ID")),
              (QList<QStringList>{{"1", "10", "um", "true"}, {"2", "NULL", "dois", "false"}, {"3", "30", "NULL", "NULL"}}))
        << r.textoLog().toStdString();
}

TEST(BulkFirebird, SourceWithoutRowsLeavesNoFileAndTheLoadSaysSo)
{
    CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
    t.origem().executar({QStringLiteral("CREATE TABLE VAZIA (ID INTEGER PRIMARY KEY)")});
    t.destino().executar({QStringLiteral("CREATE TABLE VAZIA (ID INTEGER NOT NULL PRIMARY KEY)")});
    t.tabela(QStringLiteral("VAZIA"), QStringLiteral("VAZIA"), 1);
    const ResultadoCarga r = t.executarBulk();
    EXPECT_TRUE(r.log.contains(QStringLiteral("Arquivo %1 não encontrado ! Thread(%2)").arg(r.arquivoTrabalho()).arg(r.threadId)))
        << r.textoLog().toStdString();
    EXPECT_TRUE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT DATA/HORA(")));
}

TEST(BulkFirebird, FailingLoadEndsTheRun)
{
    struct Caso {
        const char* nome;
        bool foraDaPasta;           // a work folder the engine may not read external files from
        const char* linhaEsperada;
    };
    const Caso casos[] = {
        {"tabela de destino ausente", false, "Tabela FALTANTE Não Encontrada! Thread(%1)"},
        {"arquivo externo recusado", true,
         "e Deverá Habilitar a seguinte parametro [ExternalFileAccess = Full] Remova o #. Após Reinicie o Serviço do Firebird."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CargaDeTeste t(BaseReal::SQLite, BaseReal::Firebird);
        t.origem().executar({QStringLiteral("CREATE TABLE FALTANTE (ID INTEGER PRIMARY KEY)"),
                             QStringLiteral("CREATE TABLE SEGUINTE (ID INTEGER PRIMARY KEY)"),
                             QStringLiteral("INSERT INTO FALTANTE VALUES (1)"), QStringLiteral("INSERT INTO SEGUINTE VALUES (1)")});
        t.destino().executar({QStringLiteral("CREATE TABLE FALTANTE (ID INTEGER NOT NULL PRIMARY KEY)"),
                              QStringLiteral("CREATE TABLE SEGUINTE (ID INTEGER NOT NULL PRIMARY KEY)")});
        t.tabela(QStringLiteral("FALTANTE"), QStringLiteral("FALTANTE"), 1, 2);   // kept: no clear before the load
        t.tabela(QStringLiteral("SEGUINTE"), QStringLiteral("SEGUINTE"), 2);
        QTemporaryDir fora;
        if (c.foraDaPasta) {
            t.configurar(QStringLiteral("BLKINS_CAMARQ_FISICO_FB"), fora.path());
            t.configurar(QStringLiteral("BLKINS_CAMARQ_MAPEADO_FB"), fora.path());
        } else {
            t.destino().executar({QStringLiteral("DROP TABLE FALTANTE")});
        }
        const ResultadoCarga r = t.executarBulk();
        const QString esperada = QString::fromUtf8(c.linhaEsperada).replace(QStringLiteral("%1"), QString::number(r.threadId));
        EXPECT_TRUE(r.log.contains(esperada)) << r.textoLog().toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("Duvidas entre em contato com (suporte@ostravelt.com.br)")));
        EXPECT_FALSE(r.log.last().startsWith(QStringLiteral("TÉRMINO PROCESSO BULK INSERT")));
        EXPECT_EQ(contarDestino(t, QStringLiteral("SEGUINTE")), 0);
        const QString externas = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$EXTERNAL_FILE IS NOT NULL");
        EXPECT_EQ(t.destino().valor(externas).toInt(), 0)
            << "no external table is left behind";
    }
}
