/*
 * Gives tests a copy of the knowledge base and writes their variables into it over a direct
 * DbExpress connection. Each statement goes through a small helper that binds values by position
 * and throws on any failure. A project a variable belongs to is created before the variable's row
 * when that project is missing.
 */
#include "tests/support/variables_fixture.h"

#include "common/connection/db_connection.h"
#include "tests/support/kb_project.h"
#include "tests/support/knowledge_base.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

QString CriarBaseComVariaveis(const QString& pasta) { return copyOfKnowledgeBase(pasta, QStringLiteral("kb.fdb")); }

namespace {

// When primeiro is given, it receives the first column of the first row, or an invalid QVariant
// when there is no row.
void executar(DbConnection& kb, const QString& sql, const QVariantList& valores, QVariant* primeiro = nullptr)
{
    QSqlQuery q(kb.database());
    bool ok = q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok)
        throw std::runtime_error(("variables fixture: " + q.lastError().text()).toStdString());
    if (primeiro)
        *primeiro = q.next() ? q.value(0) : QVariant();
}

}  // namespace

void InserirVariaveis(const QString& arquivo, std::initializer_list<VariavelDeTeste> variaveis)
{
    DbConnection kb(Layer::DbExpress, QStringLiteral("variaveisDeTeste"));
    kb.open(knowledgeBaseSettings(arquivo));
    for (const VariavelDeTeste& v : variaveis) {
        // Project 0 means public and skips the check; otherwise COUNT(*) decides whether "Projeto
        // N" must be created with that id first.
        if (v.projeto) {
            QVariant existe;
            executar(kb, QStringLiteral("SELECT COUNT(*) FROM VESK_CONVERSAO WHERE VESK_CONVERSAO_ID = ?"), {v.projeto},
                     &existe);
            if (existe.toInt() == 0)
                InserirProjetoKb(kb, QStringLiteral("Projeto %1").arg(v.projeto), v.projeto);
        }
        // The type column is 2 for project variables and 1 for public ones; for public ones the
        // project id is bound as a typed int null.
        executar(kb,
                 QStringLiteral("INSERT INTO VESK_VARIAVEIS (VESK_VARIAVEIS_ID, VESK_VARIAVEIS_TIPO, VESK_VARIAVEIS_VAR, "
                                "VESK_VARIAVEIS_TYPE, VESK_VARIAVEIS_VALOR, VESK_CONVERSAO_ID) VALUES (?, ?, ?, ?, ?, ?)"),
                 {v.id, v.projeto ? 2 : 1, QString::fromUtf8(v.nome), QString::fromUtf8(v.tipo), QString::fromUtf8(v.valor),
                  v.projeto ? QVariant(v.projeto) : QVariant(QMetaType::fromType<int>())});
    }
    kb.close();
}
