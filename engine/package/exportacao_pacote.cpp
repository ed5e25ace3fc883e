/*
 * Builds a project package: for every knowledge-base table in foreign-key order, reads the
 * project's rows into an in-memory table and adds it as an XML entry to an in-memory zip.
 * linhasDaTabela derives the columns from the query record on the first row and appends the export
 * and new-id columns. MontarPacoteProjeto collects the entries. NomeArquivoPacote and
 * GravarArquivoPacote name and write the result.
 */
#include "engine/package/exportacao_pacote.h"

#include "common/files/memory_table.h"
#include "common/kb/kb_error.h"
#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_query.h"
#include "engine/package/in_memory_zip.h"
#include "engine/package/pacote_projeto_regras.h"

#include <QSaveFile>
#include <QSqlField>
#include <QSqlRecord>

namespace {

constexpr int kTipoBlobFirebird = 520;   // SQL_BLOB

// Integer, floating-point, boolean, date, time, date-time and byte-array values map directly. Any
// other Qt type becomes Texto, or Memo when the driver reports the field's type id as the Firebird
// blob type.
TipoColuna tipoDoCampo(const QSqlField& campo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return TipoColuna::Inteiro;
    case QMetaType::Double:
        return TipoColuna::Numero;
    case QMetaType::Bool:
        return TipoColuna::Booleano;
    case QMetaType::QDate:
        return TipoColuna::Data;
    case QMetaType::QTime:
        return TipoColuna::Hora;
    case QMetaType::QDateTime:
        return TipoColuna::DataHora;
    case QMetaType::QByteArray:
        return TipoColuna::Blob;
    default:
        return campo.typeID() == kTipoBlobFirebird ? TipoColuna::Memo : TipoColuna::Texto;
    }
}

// The project's rows of one table as an in-memory table; no columns when it has none.
TabelaMemoria linhasDaTabela(DbConnection& kb, const QString& tabela, int projeto)
{
    QVariantList valores;
    const QString condicao = CondicaoLinhasDoProjeto(tabela);
    // The project id is bound once per "?" in the condition. For example, a condition with two
    // placeholders binds projeto twice.
    for (int i = 0; i < condicao.count(QLatin1Char('?')); ++i)
        valores << projeto;
    QSqlQuery q = ExecutarNaBase(kb, QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY 1").arg(tabela, condicao), valores);
    TabelaMemoria memoria;
    const QSqlRecord registro = q.record();
    int pasta = -1;
    while (ProximoRegistro(q)) {
        // Columns are made only when the first row arrives, so a table without rows yields a table
        // without columns.
        if (memoria.colunas().isEmpty()) {
            for (int c = 0; c < registro.count(); ++c) {
                const QSqlField campo = registro.field(c);
                memoria.adicionarColuna(campo.name().trimmed(), tipoDoCampo(campo),
                                        campo.length() > 0 ? campo.length() : 0);
            }
            memoria.adicionarColuna(QLatin1String(kColunaConversaoExport), TipoColuna::Inteiro);
            memoria.adicionarColuna(QLatin1String(kColunaIdNovoImportado), TipoColuna::Inteiro);
            // Only the project table has its folder column located. That cell is never set, so the
            // folder is not exported.
            if (tabela == QLatin1String("VESK_CONVERSAO"))
                pasta = memoria.indiceColuna(QStringLiteral("VESK_CONVERSAO_PASTA_ID"));
        }
        const int linha = memoria.adicionarLinha();
        for (int c = 0; c < registro.count(); ++c)
            if (c != pasta)
                memoria.definir(linha, c, q.value(c));
        // The two added columns sit right after the record's columns, at indexes count and count +
        // 1.
        memoria.definir(linha, registro.count(), projeto);
        memoria.definir(linha, registro.count() + 1, 0);
    }
    return memoria;
}

}  // namespace

QByteArray MontarPacoteProjeto(DbConnection& kb, int AConversaoId)
{
    QStringList tabelas;
    try {
        tabelas = GetTabelasOrdemDependencia(kb);
    } catch (const ErroBaseConhecimento& e) {
        throw ErroPacoteProjeto(e.texto());
    }
    ZipWriter zip;
    for (const QString& tabela : tabelas) {
        TabelaMemoria linhas;
        try {
            linhas = linhasDaTabela(kb, tabela, AConversaoId);
        } catch (const ErroBaseConhecimento& e) {
            throw ErroPacoteProjeto(QStringLiteral("Erro ao tentar exportar tabela [%1]. %2").arg(tabela, e.texto()));
        }
        // Tables without rows are left out of the archive.
        if (linhas.quantidadeLinhas() > 0)
            zip.add(NomeEntradaPacote(tabela), linhas.paraXml());
    }
    // With no entry at all the result is an empty array, not an empty zip.
    if (zip.isEmpty())
        return {};
    try {
        return zip.finish();
    } catch (const ZipError& e) {
        throw ErroPacoteProjeto(QStringLiteral("Erro ao Compactar: ") + e.texto());
    }
}

QString NomeArquivoPacote(const QString& arquivo)
{
    const QString nome = arquivo.trimmed();
    // The check ignores letter case and looks anywhere in the name. For example, "proj.vesk" is
    // kept as is and "proj" becomes "proj.VESK".
    return nome.toUpper().contains(QStringLiteral(".VESK")) ? nome : nome + QStringLiteral(".VESK");
}

void GravarArquivoPacote(const QString& arquivo, const QByteArray& pacote)
{
    QSaveFile saida(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // or a failed open also ends in the error.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(pacote) != pacote.size() || !saida.commit())
        throw ErroPacoteProjeto(QStringLiteral("Erro ao Compactar: ") + saida.errorString());
}
