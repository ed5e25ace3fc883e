// The batch of records on real PostgreSQL and MariaDB targets, its statements going out
// without waiting, against the same records each waiting for its answer: refused records,
// texts of several statements and statements with bound values mixed with the others, the
// outcomes in the records' order and the same rows left.
#include "dbaccess/connection/connection_transaction.h"
#include "engine/record/record_batch.h"
#include "engine/record/record_values.h"
#include "tests/support/real_databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

struct Desfecho {
    QString comando;
    QString erro;   // empty: written
    bool operator==(const Desfecho&) const = default;
};

void PrintTo(const Desfecho& d, std::ostream* os) { *os << d.comando.toStdString() << " -> [" << d.erro.toStdString() << "]"; }

RegistroMontado registro(const QString& comando, const QVariantList& valores = {}, const QString& recusa = QString())
{
    RegistroMontado r;
    r.comando = comando;
    r.parametros = !valores.isEmpty();
    r.valores = valores;
    r.recusa = recusa;
    return r;
}

// Records 2 and 9 break the check, 7 the key; 3 is refused; 4 holds two statements; 5 binds
// its values. Batches: 1-5 and 6-9.
std::vector<RegistroMontado> registros(const QString& t)
{
    const auto insercao = [&](int id, int v) { return QStringLiteral("INSERT INTO %1 VALUES (%2, %3);").arg(t).arg(id).arg(v); };
    return {registro(insercao(1, 1)),
            registro(insercao(2, -2)),
            registro(insercao(99, 99), {}, QStringLiteral("Registro recusado: teste")),
            registro(insercao(3, 3) + QLatin1Char(' ') + insercao(4, 4)),
            registro(QStringLiteral("INSERT INTO %1 VALUES (:ID, :V);").arg(t), {5, 5}),
            registro(insercao(6, 6)),
            registro(insercao(6, 7)),
            registro(insercao(8, 8)),
            registro(insercao(9, -9))};
}

// Runs the records, committing after the fifth and at the end; every outcome in order.
std::vector<Desfecho> executar(DbConnection& conexao, const QString& tabela, bool esperar)
{
    std::vector<Desfecho> desfechos;
    TransacaoConexao transacao(&conexao);
    transacao.iniciar();
    LoteRegistros lote(
        &conexao, transacao,
        [&](const QString& comando, const std::optional<QString>& erro) { desfechos.push_back({comando, erro.value_or(QString())}); },
        esperar);
    int n = 0;
    for (const RegistroMontado& r : registros(tabela)) {
        try {
            if (!lote.executar(r))
                desfechos.push_back({r.comando, {}});
        } catch (const ErroExecucaoSQL& e) {
            desfechos.push_back({r.comando, TextoErro(e)});
        }
        if (++n == 5) {
            lote.resolver();
            transacao.commit();
            lote.confirmado();
            transacao.iniciar();
        }
    }
    lote.resolver();
    transacao.commit();
    return desfechos;
}

QList<int> ids(DbConnection& conexao, const QString& tabela)
{
    QSqlQuery q(conexao.database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(tabela))) << q.lastError().text().toStdString();
    QList<int> lista;
    while (q.next())
        lista << q.value(0).toInt();
    return lista;
}

class LoteEmVoo : public ::testing::TestWithParam<BaseReal> {};

}  // namespace

TEST_P(LoteEmVoo, EveryRecordGetsItsOwnOutcomeInOrderAndTheSameRowsAsWhenEachWaits)
{
    std::vector<Desfecho> porModo[2];
    QList<int> linhasPorModo[2];
    for (const bool esperar : {true, false}) {
        SCOPED_TRACE(esperar ? "each record waits" : "records in flight");
        BaseDeTeste base(GetParam());
        EXIGIR_BASE(base);
        const QString tabela = QStringLiteral("t");
        base.executar({QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER CHECK (v >= 0))")});
        porModo[esperar] = executar(base.conexao(), tabela, esperar);
        // MariaDB names the scratch database, one for each run.
        for (Desfecho& d : porModo[esperar])
            d.erro.replace(base.conexao().settings().database, QStringLiteral("<banco>"));
        linhasPorModo[esperar] = ids(base.conexao(), tabela);
    }
    const std::vector<Desfecho>& desfechos = porModo[false];
    ASSERT_EQ(desfechos.size(), 9u);
    const std::vector<RegistroMontado> esperados = registros(QStringLiteral("t"));
    const bool falham[] = {false, true, true, false, false, false, true, false, true};
    for (std::size_t i = 0; i < desfechos.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(desfechos[i].comando, esperados[i].comando);
        EXPECT_EQ(desfechos[i].erro.isEmpty(), !falham[i]) << desfechos[i].erro.toStdString();
    }
    EXPECT_EQ(desfechos[2].erro, QStringLiteral("Registro recusado: teste"));
    // The database's messages included: the same text either way.
    EXPECT_EQ(porModo[false], porModo[true]);
    EXPECT_EQ(linhasPorModo[false], QList<int>({1, 3, 4, 5, 6, 8}));
    EXPECT_EQ(linhasPorModo[false], linhasPorModo[true]);
}

INSTANTIATE_TEST_SUITE_P(Servidores, LoteEmVoo, ::testing::Values(BaseReal::PostgreSQL, BaseReal::MariaDB),
                         [](const ::testing::TestParamInfo<BaseReal>& info) { return NomeBaseReal(info.param); });
