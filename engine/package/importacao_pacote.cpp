/*
 * Imports a project package into the knowledge base inside one transaction, table by table in
 * foreign-key order. Each row gets a new key from its table's generator. NovosIds records old key
 * to new id for every table already done, so later tables can translate their references through
 * it. This is why referenced tables must come first. The project row's new id is taken from
 * VESK_CONVERSAO and forced into every row that names a project. The folder and the schedule state
 * are set by the import, not taken from the package. Any refusal aborts with ErroPacoteProjeto
 * before the commit.
 */
#include "engine/package/importacao_pacote.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/firebird_helpers.h"
#include "engine/package/leitura_pacote.h"
#include "engine/run/table_file_names.h"

#include <QHash>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

namespace {

const QString kProjeto = QStringLiteral("VESK_CONVERSAO");
const QString kColunaProjeto = QStringLiteral("VESK_CONVERSAO_ID");
const QString kPasta = QStringLiteral("VESK_CONVERSAO_PASTA_ID");
const QString kVariaveis = QStringLiteral("VESK_VARIAVEIS");
const QString kNomeVariavel = QStringLiteral("VESK_VARIAVEIS_VAR");
const QString kAgendamentos = QStringLiteral("VESK_AGENDAMENTO");
const QString kEstadoAgendamento = QStringLiteral("VESK_AGENDAMENTO_EXEC");
// A schedule arrives as done: a package never starts a run on its own.
const QString kAgendamentoExecutado = QStringLiteral("S");
// The target table's name also names files (an export, bulk work files).
const QString kTabelas = QStringLiteral("VESK_CONVERSAO_TABELAS");
const QString kTabelaDestino = QStringLiteral("VESK_CONVERSAO_TABELA_DESTINO");

// Old key -> new id, per table already imported.
using NovosIds = QHash<QString, QHash<qint64, int>>;

ErroPacoteProjeto abortado(const QString& tabela, const QString& motivo)
{
    return ErroPacoteProjeto(QStringLiteral("Processo Abortado: Tabela: %1 %2").arg(tabela, motivo));
}

// One column of the insert: where its value comes from in the entry (-1: none), its name
// as the knowledge base spells it and the knowledge base's field.
struct ColunaInsercao {
    // entrada is -1 for a column that exigirColuna added because the entry lacks it. Its value
    // starts null and is set in inserirLinha.
    int entrada;
    QString nome;
    // Empty when the column refers to no other table. Otherwise its value is translated through
    // NovosIds.
    QString tabelaReferida;
    QSqlField campo;
};

// Whether a value of the entry's type can go into the knowledge base's column unchanged:
// an entry that declares numbers with a fraction for an integer column is refused
// instead of rounded.
bool tipoAceito(TipoColuna tipo, const QSqlField& campo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return tipo == TipoColuna::Inteiro;
    case QMetaType::Double:
        // A double column also takes integer entries, for example 5 into a NUMERIC column, since
        // that needs no change.
        return tipo == TipoColuna::Inteiro || tipo == TipoColuna::Numero;
    case QMetaType::QString:
        return tipo == TipoColuna::Texto || tipo == TipoColuna::Memo;
    case QMetaType::QByteArray:
        return tipo == TipoColuna::Blob;
    case QMetaType::QDate:
        return tipo == TipoColuna::Data;
    case QMetaType::QTime:
        return tipo == TipoColuna::Hora;
    case QMetaType::QDateTime:
        return tipo == TipoColuna::DataHora;
    case QMetaType::Bool:
        return tipo == TipoColuna::Booleano;
    default:
        return false;
    }
}

// An integer that the column's size holds (SMALLINT, INTEGER, BIGINT).
bool inteiroCabe(const QVariant& valor, const QSqlField& campo)
{
    // Only Int and Short columns are range-checked. A LongLong column passes any value.
    if (campo.metaType().id() != QMetaType::Int && campo.metaType().id() != QMetaType::Short)
        return true;
    const qlonglong v = valor.toLongLong();
    // A 2-byte field is taken as SMALLINT. For example, 40000 is refused there but fits an
    // INTEGER.
    if (campo.length() == 2)
        return v >= -32768 && v <= 32767;
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

const char* nomeDoTipo(TipoColuna tipo)
{
    switch (tipo) {
    case TipoColuna::Texto:
    case TipoColuna::Memo:
        return "texto";
    case TipoColuna::Inteiro:
        return "inteiro";
    case TipoColuna::Numero:
        return "número";
    case TipoColuna::Booleano:
        return "lógico";
    case TipoColuna::Data:
        return "data";
    case TipoColuna::Hora:
        return "hora";
    case TipoColuna::DataHora:
        return "data/hora";
    case TipoColuna::Blob:
        return "binário";
    }
    // Reached only for a value outside the listed ones, which gives an empty type name in the
    // message.
    return "";
}

// Imports one entry. montarColunas matches the entry's columns against the knowledge base's table
// once, then importar inserts each row with the same parameterised INSERT.
class ImportacaoTabela {
public:
    // projeto: the new project's id (0 while VESK_CONVERSAO itself is imported).
    ImportacaoTabela(DbConnection& kb, const QString& tabela, const TabelaMemoria& entrada, std::optional<int> pasta,
                     int projeto, NovosIds& novosIds)
        : kb_(kb), tabela_(tabela), entrada_(entrada), pasta_(pasta), projeto_(projeto), novosIds_(novosIds)
    {
    }

    // Returns the new id of the table's first row (the project's, for VESK_CONVERSAO).
    int importar()
    {
        montarColunas();
        QStringList nomes, marcas;
        for (const ColunaInsercao& c : colunas_) {
            nomes << c.nome;
            marcas << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabela_, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        int primeiroId = 0;
        // Rows go in the entry's order. The result is 0 when the entry has no rows or the table
        // has no primary key.
        for (int linha = 0; linha < entrada_.quantidadeLinhas(); ++linha) {
            const int id = inserirLinha(sql, linha);
            if (linha == 0)
                primeiroId = id;
        }
        return primeiroId;
    }

private:
    void montarColunas()
    {
        // An empty record means the package names a table this knowledge base lacks.
        const QSqlRecord base = kb_.database().record(tabela_);
        if (base.isEmpty())
            throw abortado(tabela_, QStringLiteral("A tabela não foi encontrada na base de conhecimento."));
        const QSqlIndex chave = kb_.database().primaryIndex(tabela_);
        // Only the first field of the primary key is remapped. A table without a key keeps its
        // rows' values as they are.
        chave_ = chave.isEmpty() ? QString() : chave.fieldName(0).trimmed();
        for (int i = 0; i < entrada_.colunas().size(); ++i) {
            const QString nome = entrada_.colunas()[i].nome.trimmed();
            // The two columns added at export time are never inserted.
            if (nome.compare(QLatin1String(kColunaConversaoExport), Qt::CaseInsensitive) == 0
                || nome.compare(QLatin1String(kColunaIdNovoImportado), Qt::CaseInsensitive) == 0)
                continue;
            const int naBase = base.indexOf(nome);
            if (naBase < 0)
                throw abortado(tabela_, QStringLiteral("A coluna %1 do pacote não existe nesta base de conhecimento.")
                                            .arg(nome));
            // The knowledge base's spelling is kept, so two entry columns that resolve to the same
            // field are caught by the next check.
            const QString nomeBase = base.fieldName(naBase).trimmed();
            for (const ColunaInsercao& c : colunas_)
                if (c.nome == nomeBase)
                    throw abortado(tabela_, QStringLiteral("A coluna %1 se repete no pacote.").arg(nomeBase));
            const QSqlField campo = base.field(naBase);
            const TipoColuna tipo = entrada_.colunas()[i].tipo;
            if (!tipoAceito(tipo, campo))
                throw abortado(tabela_, QStringLiteral("A coluna %1 do pacote traz valores do tipo %2, que a coluna da "
                                                       "base de conhecimento não recebe sem alterá-los.")
                                            .arg(nomeBase, QString::fromUtf8(nomeDoTipo(tipo))));
            colunas_.push_back({i, nomeBase, TabelaReferida(tabela_, nomeBase), campo});
            if (nomeBase == chave_)
                colunaChave_ = colunas_.size() - 1;
            if (tabela_ == kVariaveis && nomeBase == kNomeVariavel)
                colunaNomeVariavel_ = colunas_.size() - 1;
            if (tabela_ == kVariaveis && nomeBase == QLatin1String("VESK_CONVERSAO_ID"))
                colunaProjetoDaVariavel_ = colunas_.size() - 1;
        }
        // A keyed table must carry its key, since every reference to its rows is translated
        // through the old key.
        if (!chave_.isEmpty() && colunaChave_ < 0)
            throw abortado(tabela_, QStringLiteral("Falta no pacote a coluna chave %1.").arg(chave_));
        // Columns whose value the import sets whatever the entry holds, also when the entry
        // lacks them: the folder chosen now (folders are not exported), the new project of
        // every row that names one, and the state of a schedule.
        if (tabela_ == kProjeto)
            exigirColuna(base, kPasta);
        else if (base.contains(kColunaProjeto))
            exigirColuna(base, kColunaProjeto);
        if (tabela_ == kAgendamentos)
            exigirColuna(base, kEstadoAgendamento);
    }

    // Adds the column only when the entry did not already supply it, so it appears once in the
    // INSERT.
    void exigirColuna(const QSqlRecord& base, const QString& nome)
    {
        for (const ColunaInsercao& c : colunas_)
            if (c.nome == nome)
                return;
        colunas_.push_back({-1, nome, TabelaReferida(tabela_, nome), base.field(nome)});
    }

    int inserirLinha(const QString& sql, int linha)
    {
        QVariantList valores;
        for (const ColunaInsercao& c : colunas_)
            valores << (c.entrada < 0 ? QVariant() : entrada_.valor(linha, c.entrada));

        int novoId = 0;
        if (colunaChave_ >= 0) {
            // A generator value is taken for every row, even one whose old key is null.
            novoId = static_cast<int>(GetNovoIdGenerator(GeradorDaTabela(tabela_), kb_));
            const QVariant antigo = valores[colunaChave_];
            // A null old key gets a new id but no entry in NovosIds, so nothing can refer to it.
            if (!antigo.isNull()) {
                QHash<qint64, int>& ids = novosIds_[tabela_];
                // A repeated old key would make references ambiguous, so the whole import stops.
                if (ids.contains(antigo.toLongLong()))
                    throw abortado(tabela_, QStringLiteral("O valor %1 da coluna chave %2 se repete no pacote.")
                                                .arg(antigo.toString(), chave_));
                ids.insert(antigo.toLongLong(), novoId);
            }
            valores[colunaChave_] = novoId;
        }
        for (int i = 0; i < colunas_.size(); ++i) {
            const ColunaInsercao& c = colunas_[i];
            // Only the first matching branch applies to a column. The range and file-name checks
            // therefore run only on columns that set no fixed value and refer to nothing.
            if (c.nome == kPasta && tabela_ == kProjeto)
                valores[i] = pasta_ ? QVariant(*pasta_) : QVariant(QMetaType::fromType<int>());
            else if (c.nome == kEstadoAgendamento && tabela_ == kAgendamentos)
                valores[i] = kAgendamentoExecutado;
            else if (c.nome == kColunaProjeto && !c.tabelaReferida.isEmpty())
                valores[i] = projetoDaLinha(c, valores[i]);
            else if (!c.tabelaReferida.isEmpty())
                valores[i] = novoIdReferido(c, valores[i]);
            else if (!valores[i].isNull() && !inteiroCabe(valores[i], c.campo))
                throw abortado(tabela_, QStringLiteral("O valor %1 da coluna %2 não cabe na coluna da base de conhecimento.")
                                            .arg(valores[i].toString(), c.nome));
            else if (tabela_ == kTabelas && c.nome == kTabelaDestino && !NomeTabelaServeParaArquivo(valores[i].toString()))
                throw abortado(tabela_, RecusaNomeTabelaArquivo(valores[i].toString()));
        }
        // This runs after all values are settled, because the rename uses the new key and the
        // final project value.
        renomearVariavelPublica(valores, novoId);
        ExecutarNaBase(kb_, sql, valores);
        return novoId;
    }

    // Every row of a package belongs to the imported project. Only a variable may name no
    // project: it is a public one. Any other project the row names is not in the package.
    QVariant projetoDaLinha(const ColunaInsercao& c, const QVariant& antigo) const
    {
        // A null project makes a variable public (stays null). Any other table's row is given the
        // imported project. While VESK_CONVERSAO itself is imported, projeto_ is still 0.
        if (antigo.isNull())
            return tabela_ == kVariaveis ? QVariant(QMetaType::fromType<int>()) : QVariant(projeto_);
        return novoIdReferido(c, antigo);
    }

    int novoIdReferido(const ColunaInsercao& c, const QVariant& antigo) const
    {
        if (antigo.isNull())
            throw abortado(tabela_, QStringLiteral("A coluna %1 está vazia em um registro; ela deve indicar um registro "
                                                   "de %2 no pacote.")
                                        .arg(c.nome, c.tabelaReferida));
        // Only tables imported earlier in this call are in NovosIds. A reference to a later or
        // absent table is refused.
        const auto ids = novosIds_.constFind(c.tabelaReferida);
        if (ids != novosIds_.cend()) {
            const auto novo = ids->constFind(antigo.toLongLong());
            if (novo != ids->cend())
                return *novo;
        }
        throw abortado(tabela_, QStringLiteral("O valor %1 da coluna %2 não corresponde a nenhum registro de %3 no pacote.")
                                    .arg(antigo.toString(), c.nome, c.tabelaReferida));
    }

    void renomearVariavelPublica(QVariantList& valores, int novoId)
    {
        // Only rows of VESK_VARIAVEIS that would be public are renamed, meaning the project is
        // null or the column is absent.
        if (colunaNomeVariavel_ < 0 || (colunaProjetoDaVariavel_ >= 0 && !valores[colunaProjetoDaVariavel_].isNull()))
            return;
        const QString nome = valores[colunaNomeVariavel_].toString().trimmed();
        QSqlQuery q = ExecutarNaBase(kb_,
                                     QStringLiteral("SELECT COUNT(*) FROM VESK_VARIAVEIS WHERE VESK_CONVERSAO_ID IS NULL "
                                                    "AND TRIM(VESK_VARIAVEIS_VAR) = ?"),
                                     {nome});
        // An existing public variable of the same trimmed name makes the new one get the key
        // appended. For example, "EMPRESA" with new id 57 becomes "EMPRESA57".
        if (ProximoRegistro(q) && q.value(0).toInt() > 0)
            valores[colunaNomeVariavel_] = nome + QString::number(novoId);
    }

    DbConnection& kb_;
    const QString tabela_;
    const TabelaMemoria& entrada_;
    const std::optional<int> pasta_;
    const int projeto_;
    NovosIds& novosIds_;
    QList<ColunaInsercao> colunas_;
    QString chave_;
    int colunaChave_ = -1;
    int colunaNomeVariavel_ = -1;
    int colunaProjetoDaVariavel_ = -1;
};

}  // namespace

int ImportarPacoteProjeto(DbConnection& kb, const QByteArray& pacote, std::optional<int> APasta,
                          const LimitesPacote& limites)
{
    QStringList tabelas;
    try {
        tabelas = GetTabelasOrdemDependencia(kb);
    } catch (const std::exception& e) {
        throw ErroPacoteProjeto(TextoErro(e));
    }
    // The package is read and checked against the table list and limits before the transaction
    // starts.
    const QHash<QString, TabelaMemoria> entradas = LerPacoteProjeto(pacote, tabelas, limites);

    TransacaoConexao transacao(&kb);
    NovosIds novosIds;
    int projeto = 0;
    QString tabelaAtual;
    try {
        transacao.iniciar();
        for (const QString& tabela : tabelas) {
            // Entries are keyed by trimmed upper-case name. Tables the package lacks are skipped.
            const auto entrada = entradas.constFind(tabela.trimmed().toUpper());
            if (entrada == entradas.cend())
                continue;
            tabelaAtual = tabela.trimmed().toUpper();
            const int id = ImportacaoTabela(kb, tabelaAtual, *entrada, APasta, projeto, novosIds).importar();
            // Later tables use this id for their project column, so VESK_CONVERSAO must come
            // before them in the order.
            if (tabelaAtual == kProjeto)
                projeto = id;
        }
        transacao.commit();
    } catch (const ErroPacoteProjeto&) {
        throw;
    } catch (const std::exception& e) {
        // Any other failure, such as a failed insert or generator call, is wrapped with the table
        // being imported when it occurred.
        throw abortado(tabelaAtual, TextoErro(e));
    }
    return projeto;
}
