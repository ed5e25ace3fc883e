#include "engine/script/compare_query.h"

#include "engine/script/script_dataset.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <stdexcept>

QVariant LerPrimeiroValor(ConsultaComparacao& q, DbConnection& conexao, const QString& sql, const QString& campo)
{
    if (!conexao.connected())
        throw std::runtime_error(QStringLiteral("A conexão %1 não está aberta.").arg(conexao.nome()).toStdString());
    if (!q.consulta || q.conexao != conexao.connectionName()) {
        q.consulta = std::make_unique<QSqlQuery>(conexao.database());
        q.conexao = conexao.connectionName();
    }
    QSqlQuery& consulta = *q.consulta;
    consulta.finish();
    consulta.setForwardOnly(true);
    if (!consulta.exec(sql))
        throw std::runtime_error(OcultarSenha(consulta.lastError().text(), conexao.settings().password).toStdString());
    const QSqlRecord registro = consulta.record();
    const int i = registro.indexOf(campo);
    if (i < 0) {
        consulta.finish();
        throw std::runtime_error(QStringLiteral("Campo '%1' não encontrado").arg(campo).toStdString());
    }
    QVariant valor;
    if (consulta.next())
        valor = ValorCampoParaScript(consulta.record().field(i));
    // Releases the cursor (and the server's read locks); the query object stays for reuse.
    consulta.finish();
    return valor;
}
