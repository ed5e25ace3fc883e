/*
 * Builds the value-mapping editor's three queries and reads their rows into memory.
 * MontarConsultasDepara writes the lookup, condition and value SQL and replaces the project's
 * variables in the value query only; ComVariaveisDepara does the same for the other two. The
 * caller passes its result on, because ExecutarConsultasDepara runs the texts as given. Each query
 * opens forward-only on its side's connection, and its rows are copied as text through
 * TextoValorDepara. Any std::exception raised in a step is rethrown as ErroCargaDepara, prefixed
 * with the failing query's name.
 */
#include "editors/mappings/leitura_depara.h"

#include "common/runtime/dm_ostravelt.h"
#include "common/text/variables.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/query_factory.h"
#include "editors/mappings/configuracao_depara.h"
#include "editors/mappings/depara_campos.h"
#include "editors/mappings/depara_sql.h"
#include "engine/record/value_literals.h"
#include "engine/record/value_mapping_keys.h"

#include <QSqlRecord>

namespace {

QString substituir(const QString& texto, int conversaoId, DbConnection& kb)
{
    QString erro;
    return SubstituirVariaveisDefault(texto, conversaoId, kb, nullptr, 0, false, erro);
}

// A query of the side's access layer on the data module's connection of that side.
std::unique_ptr<ConnectionQuery> consulta(const QString& sql, int lado, const LadosDepara& lados, TDMOstravelt& dm)
{
    const QString tipo = lados.tipoDoLado(lado);
    // A null query means the side's kind has no connection class. It is raised as an error naming
    // the kind instead of being dereferenced.
    std::unique_ptr<ConnectionQuery> q = CriarQueryConexao(GetClasseConexao(tipo), lado, {}, {}, &dm);
    if (!q)
        throw ErroOstravelt(QStringLiteral("O tipo de base \"%1\" não tem conexão.").arg(tipo));
    q->setSQL(sql);
    // Each query is read once from first row to last, so no backward movement is needed.
    q->setForwardOnly(true);
    q->open();
    return q;
}

int campoObrigatorio(const QSqlRecord& registro, const QString& nome)
{
    const int i = registro.indexOf(nome);
    // indexOf gives -1 for an absent column. Failing here stops a lookup SQL that lacks a listed
    // return field before any value is read at an invalid index.
    if (i < 0)
        throw ErroOstravelt(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return i;
}

template <typename F>
void executarOuFalhar(const QString& prefixo, F&& passo)
{
    try {
        passo();
    } catch (const std::exception& e) {
        // The step's message keeps its own text after the prefix, so the editor shows which of the
        // three queries failed and why.
        throw ErroCargaDepara(prefixo + TextoErro(e));
    }
}

}  // namespace

QString TextoValorDepara(const QVariant& valor)
{
    // Null or invalid values become the empty text. Strings pass unchanged, and every other type
    // goes through the source-value formatting with an unknown field type.
    if (valor.isNull() || !valor.isValid())
        return {};
    if (valor.typeId() == QMetaType::QString)
        return valor.toString();
    // Built once on the first non-text value and shared by every later call.
    static const RegionalSettings regional;
    return TextoValorOrigem(valor, TFieldType::ftUnknown, regional);
}

ConsultasDepara MontarConsultasDepara(const ConfiguracaoDepara& c, const QString& simbolo, const LadosDepara& lados,
                                      DbConnection& baseConhecimento)
{
    ConsultasDepara r;
    r.pesquisa = MontarSQLConsulta(c.sqlPesquisa, c.camposPesquisa, simbolo, lados.tipoDoLado(c.ladoPesquisa));
    // With no condition kind, condicao stays empty and ExecutarConsultasDepara skips that query. A
    // missing condition side becomes 0, and tipoDoLado(0) gives the target kind.
    if (c.tipoCondicao)
        r.condicao = MontarSQLConsulta(c.sqlCondicao, c.camposCondicao, simbolo,
                                       lados.tipoDoLado(c.ladoCondicao.value_or(0)));
    // Kind 1 takes its values from the source side (1); any other kind takes them from the target
    // side (2). The same choice picks the connection when the query runs.
    const int ladoValores = c.tipoDepara == kDeparaSqlOrigem ? 1 : 2;
    const QString fonte = LerFonteDepara(c.tipoDepara, c.tabelaId, baseConhecimento);
    r.valores = substituir(MontarSQLDepara(c.tipoDepara, fonte, lados.tipoDoLado(ladoValores), simbolo, c.calculado,
                                           c.camposComparados),
                           lados.conversaoId, baseConhecimento);
    return r;
}

ConsultasDepara ComVariaveisDepara(const ConsultasDepara& consultas, int conversaoId, DbConnection& baseConhecimento)
{
    ConsultasDepara r = consultas;
    r.pesquisa = substituir(consultas.pesquisa, conversaoId, baseConhecimento);
    r.condicao = substituir(consultas.condicao, conversaoId, baseConhecimento);
    return r;
}

DadosCargaDepara ExecutarConsultasDepara(const ConfiguracaoDepara& c, const ConsultasDepara& consultas,
                                         const LadosDepara& lados, TDMOstravelt& dm)
{
    DadosCargaDepara d;
    d.camposRetorno = SepararCamposDepara(c.camposRetorno);
    d.tabela = c.tabela;
    d.tabelaId = c.tabelaId;
    // This follows whether a condition side is set, not whether the condition text is empty.
    d.comCondicao = c.ladoCondicao.has_value();
    const QStringList calculados = NomesCalculadosDepara(c.calculado);
    const QString& sqlPesquisa = consultas.pesquisa;
    const QString& sqlCondicao = consultas.condicao;

    // Each condition row gives a pair of the condition kind (0 if unset) and the row's key.
    if (!sqlCondicao.trimmed().isEmpty()) {
        executarOuFalhar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Source/Condicional: "), [&] {
            auto q = consulta(sqlCondicao, c.ladoCondicao.value_or(0), lados, dm);
            const int chave = campoObrigatorio(q->record(), QStringLiteral("FDCONCAT"));
            const int tipo = c.tipoCondicao.value_or(0);
            while (q->next())
                d.condicao.emplace_back(tipo, TextoValorDepara(q->value(chave)));
        });
    }

    executarOuFalhar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Source: "), [&] {
        // The lookup query runs after the condition query and before the value query. A failure
        // here leaves the value query unrun.
        auto q = consulta(sqlPesquisa, c.ladoPesquisa, lados, dm);
        const QSqlRecord registro = q->record();
        const int chave = campoObrigatorio(registro, QStringLiteral("FDCONCAT"));
        QVector<int> retornos;
        for (const QString& campo : d.camposRetorno)
            retornos << campoObrigatorio(registro, campo);
        while (q->next()) {
            LinhaPesquisaDepara l;
            l.valorComparado = TextoValorDepara(q->value(chave));
            // The description is the first column of the row, and A.* puts the lookup SQL's own
            // first column there.
            l.descricao = TextoValorDepara(q->value(0));
            l.retornos.reserve(retornos.size());
            for (int r : retornos)
                l.retornos << TextoValorDepara(q->value(r));
            d.pesquisa.push_back(std::move(l));
        }
    });

    executarOuFalhar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL: "), [&] {
        auto q = consulta(consultas.valores, c.tipoDepara == kDeparaSqlOrigem ? 1 : 2, lados, dm);
        const QSqlRecord registro = q->record();
        // These three columns are the ones MontarSQLDepara names. The computed columns are then
        // found by their bracket names.
        const int chave = campoObrigatorio(registro, QStringLiteral("FDCONCAT"));
        const int exibido = campoObrigatorio(registro, QStringLiteral("FDCONCATDISPLAY"));
        const int qtde = campoObrigatorio(registro, QStringLiteral("OVT_QTDE"));
        QVector<int> colunas;
        for (const QString& nome : calculados)
            colunas << campoObrigatorio(registro, nome);
        while (q->next()) {
            LinhaValorDepara l;
            l.valorComparado = TextoValorDepara(q->value(chave));
            // A key without a value is never looked up by the run: a link made for it
            // would be saved and silently never applied, so it is not offered.
            if (ChaveDeparaEmBranco(l.valorComparado))
                continue;
            l.valorExibido = TextoValorDepara(q->value(exibido));
            // The count is read as 64-bit, so large groups are not truncated.
            l.qtde = q->value(qtde).toLongLong();
            for (int col : colunas)
                l.calculados << TextoValorDepara(q->value(col));
            d.valores.push_back(std::move(l));
        }
    });
    return d;
}
