// A bulk run into a PostgreSQL table that already holds one of the source's keys: the
// server refuses the copy only once it has the whole file, so its error line must say
// which row it refused, in the server's words: the detail naming the key and the line
// of the file, after its message.
#include "tests/engine/bulk/bulk_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLinhas = 6000;       // more than one block of the file
constexpr int kRepetida = 4500;     // the key the target already holds

}  // namespace

TEST(BulkPostgresRefusal, TheErrorLineNamesTheRefusedKeyAndTheLineOfTheFile)
{
    struct Caso {
        const char* nome;
        bool codigoDeCampo;   // field code makes the load send the finished file
    };
    const Caso casos[] = {
        {"cópia enviada enquanto o arquivo é escrito", false},
        {"cópia do arquivo pronto", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CargaDeTeste t(BaseReal::SQLite, BaseReal::PostgreSQL);
        EXIGIR_BASE(t.destino());
        t.origem().executar({QStringLiteral("CREATE TABLE numeros (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))"),
                             QStringLiteral("WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM S WHERE X < %1) "
                                            "INSERT INTO numeros SELECT X, 'n' || X FROM S")
                                 .arg(kLinhas)});
        t.destino().executar({QStringLiteral("CREATE TABLE numeros (id INTEGER PRIMARY KEY, nome VARCHAR(20))"),
                              QStringLiteral("INSERT INTO numeros VALUES (%1, 'antes')").arg(kRepetida)});
        const int id = t.tabela(QStringLiteral("numeros"), QStringLiteral("numeros"), 1, 2);   // keep the target's row
        if (c.codigoDeCampo)
            t.kb().executar(QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_CODE_ATV = 'S', "
                                           "VESK_CONVERSAO_CAMPOS_CODE = ? WHERE VESK_CONVERSAO_TABELAS_ID = ? AND "
                                           "UPPER(VESK_CONVERSAO_CAMPO_DESTINO) = 'NOME'"),
                            {QStringLiteral("function fMain(_AValue: Variant): Variant;\nbegin\n"
                                            "  Result := VarToStr(_AValue);\nend;"),
                             id});

        const ResultadoCarga r = t.executarBulk();

        const qsizetype erro = r.log.indexOf(
            QStringLiteral("Ocorreu o Seguinte Erro ao Inserir Registros Tabela numeros... Thread(%1)").arg(r.threadId));
        ASSERT_GE(erro, 0) << r.textoLog().toStdString();
        EXPECT_EQ(r.log.value(erro + 1).split(QLatin1Char('\n')),
                  (QStringList{QStringLiteral("Erro: duplicate key value violates unique constraint \"numeros_pkey\""),
                               QStringLiteral("Key (id)=(%1) already exists.").arg(kRepetida),
                               QStringLiteral("COPY numeros, line %1").arg(kRepetida)}))
            << r.textoLog().toStdString();
        EXPECT_EQ(r.log.value(erro + 2), QString()) << "the possible causes follow as before";
        EXPECT_EQ(r.log.value(erro + 3), QStringLiteral("Possíveis Causas."));
        EXPECT_EQ(t.destino().valor(QStringLiteral("SELECT COUNT(*) FROM numeros")).toInt(), 1);
    }
}
