#include "engine/package/importacao_pacote.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/connection/firebird_helpers.h"
#include "engine/package/leitura_pacote.h"

#include <QHash>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

#include <algorithm>

namespace {

const QString kProjeto = QStringLiteral("VESK_CONVERSAO");
const QString kPasta = QStringLiteral("VESK_CONVERSAO_PASTA_ID");
const QString kVariaveis = QStringLiteral("VESK_VARIAVEIS");
const QString kNomeVariavel = QStringLiteral("VESK_VARIAVEIS_VAR");

// Old key -> new id, per table already imported.
using NovosIds = QHash<QString, QHash<qint64, int>>;

ErroPacoteProjeto abortado(const QString& tabela, const QString& motivo)
{
    return ErroPacoteProjeto(QStringLiteral("Processo Abortado: Tabela: %1 %2").arg(tabela, motivo));
}

// One column of the insert: where its value comes from in the entry (-1: none) and its
// name as the knowledge base spells it.
struct ColunaInsercao {
    int entrada;
    QString nome;
    QString tabelaReferida;
};

class ImportacaoTabela {
public:
    ImportacaoTabela(DbConnection& kb, const QString& tabela, const TabelaMemoria& entrada, std::optional<int> pasta,
                     NovosIds& novosIds)
        : kb_(kb), tabela_(tabela), entrada_(entrada), pasta_(pasta), novosIds_(novosIds)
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
        const QSqlRecord base = kb_.database().record(tabela_);
        if (base.isEmpty())
            throw abortado(tabela_, QStringLiteral("A tabela não foi encontrada na base de conhecimento."));
        const QSqlIndex chave = kb_.database().primaryIndex(tabela_);
        chave_ = chave.isEmpty() ? QString() : chave.fieldName(0).trimmed();
        for (int i = 0; i < entrada_.colunas().size(); ++i) {
            const QString nome = entrada_.colunas()[i].nome.trimmed();
            if (nome.compare(QLatin1String(kColunaConversaoExport), Qt::CaseInsensitive) == 0
                || nome.compare(QLatin1String(kColunaIdNovoImportado), Qt::CaseInsensitive) == 0)
                continue;
            const int naBase = base.indexOf(nome);
            if (naBase < 0)
                throw abortado(tabela_, QStringLiteral("A coluna %1 do pacote não existe nesta base de conhecimento.")
                                            .arg(nome));
            const QString nomeBase = base.fieldName(naBase).trimmed();
            for (const ColunaInsercao& c : colunas_)
                if (c.nome == nomeBase)
                    throw abortado(tabela_, QStringLiteral("A coluna %1 se repete no pacote.").arg(nomeBase));
            colunas_.push_back({i, nomeBase, TabelaReferida(tabela_, nomeBase)});
            if (nomeBase == chave_)
                colunaChave_ = colunas_.size() - 1;
            if (tabela_ == kVariaveis && nomeBase == kNomeVariavel)
                colunaNomeVariavel_ = colunas_.size() - 1;
            if (tabela_ == kVariaveis && nomeBase == QLatin1String("VESK_CONVERSAO_ID"))
                colunaProjetoDaVariavel_ = colunas_.size() - 1;
        }
        if (!chave_.isEmpty() && colunaChave_ < 0)
            throw abortado(tabela_, QStringLiteral("Falta no pacote a coluna chave %1.").arg(chave_));
        // Folders are not exported: the project goes into the folder chosen now, or none.
        if (tabela_ == kProjeto) {
            auto pasta = std::find_if(colunas_.begin(), colunas_.end(),
                                      [](const ColunaInsercao& c) { return c.nome == kPasta; });
            if (pasta == colunas_.end())
                colunas_.push_back({-1, kPasta, QString()});
        }
    }

    int inserirLinha(const QString& sql, int linha)
    {
        QVariantList valores;
        for (const ColunaInsercao& c : colunas_)
            valores << (c.entrada < 0 ? QVariant() : entrada_.valor(linha, c.entrada));

        int novoId = 0;
        if (colunaChave_ >= 0) {
            novoId = static_cast<int>(GetNovoIdGenerator(GeradorDaTabela(tabela_), kb_));
            const QVariant antigo = valores[colunaChave_];
            if (!antigo.isNull()) {
                QHash<qint64, int>& ids = novosIds_[tabela_];
                if (ids.contains(antigo.toLongLong()))
                    throw abortado(tabela_, QStringLiteral("O valor %1 da coluna chave %2 se repete no pacote.")
                                                .arg(antigo.toString(), chave_));
                ids.insert(antigo.toLongLong(), novoId);
            }
            valores[colunaChave_] = novoId;
        }
        for (int i = 0; i < colunas_.size(); ++i) {
            const ColunaInsercao& c = colunas_[i];
            if (c.nome == kPasta && tabela_ == kProjeto)
                valores[i] = pasta_ ? QVariant(*pasta_) : QVariant(QMetaType::fromType<int>());
            else if (!c.tabelaReferida.isEmpty() && !valores[i].isNull())
                valores[i] = novoIdReferido(c, valores[i]);
        }
        renomearVariavelPublica(valores, novoId);
        ExecutarNaBase(kb_, sql, valores);
        return novoId;
    }

    int novoIdReferido(const ColunaInsercao& c, const QVariant& antigo) const
    {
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
        if (colunaNomeVariavel_ < 0 || (colunaProjetoDaVariavel_ >= 0 && !valores[colunaProjetoDaVariavel_].isNull()))
            return;
        const QString nome = valores[colunaNomeVariavel_].toString().trimmed();
        QSqlQuery q = ExecutarNaBase(kb_,
                                     QStringLiteral("SELECT COUNT(*) FROM VESK_VARIAVEIS WHERE VESK_CONVERSAO_ID IS NULL "
                                                    "AND TRIM(VESK_VARIAVEIS_VAR) = ?"),
                                     {nome});
        if (ProximoRegistro(q) && q.value(0).toInt() > 0)
            valores[colunaNomeVariavel_] = nome + QString::number(novoId);
    }

    DbConnection& kb_;
    const QString tabela_;
    const TabelaMemoria& entrada_;
    const std::optional<int> pasta_;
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
    const QHash<QString, TabelaMemoria> entradas = LerPacoteProjeto(pacote, tabelas, limites);

    TransacaoConexao transacao(&kb);
    NovosIds novosIds;
    int projeto = 0;
    QString tabelaAtual;
    try {
        transacao.iniciar();
        for (const QString& tabela : tabelas) {
            const auto entrada = entradas.constFind(tabela.trimmed().toUpper());
            if (entrada == entradas.cend())
                continue;
            tabelaAtual = tabela.trimmed().toUpper();
            const int id = ImportacaoTabela(kb, tabelaAtual, *entrada, APasta, novosIds).importar();
            if (tabelaAtual == kProjeto)
                projeto = id;
        }
        transacao.commit();
    } catch (const ErroPacoteProjeto&) {
        throw;
    } catch (const std::exception& e) {
        throw abortado(tabelaAtual, TextoErro(e));
    }
    return projeto;
}
