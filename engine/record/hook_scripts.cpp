/*
 * Runs one table's hook scripts for one side and moment. ExecucaoGatilhos reads the active hooks
 * from the knowledge base in their order. For each hook it opens a transaction on the side's
 * connection, replaces variables, splits the script into commands and runs them (or writes them to
 * the preview file), commits, and sets a one-shot hook inactive. A target-before command that
 * updates the dictionary table sets a flag, and the field mapping is refreshed after all hooks. A
 * failure logs the abort line and the current script, rolls back the open hook and ends as
 * CancelamentoSilencioso.
 */
#include "engine/record/hook_scripts.h"

#include "common/errors/ostravelt_error.h"
#include "dbaccess/connection/connection_transaction.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_query.h"
#include "common/config/settings_store.h"
#include "common/ui/silent_cancel.h"
#include "common/text/variables.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "dbaccess/script/script_runner.h"
#include "dbaccess/dialect/sql_analysis.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "dbaccess/script/statement_splitter.h"
#include "engine/record/silent_hooks.h"
#include "engine/record/value_literals.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The provider's page on the errors of a data source, named after a failed hook on a
// connection of the ADO layer.
const QString kAjudaProvedor =
    QStringLiteral("https://learn.microsoft.com/sql/odbc/reference/appendixes/appendix-a-odbc-error-codes");

QString threadAbre(int n) { return QStringLiteral("Thread (") + QString::number(n) + QLatin1Char(')'); }

// The title line of the run log for each hook type; an unknown type gives an empty line.
QString titulo(int tipo, int n)
{
    const QString t = threadAbre(n);
    switch (tipo) {
    case kGatilhoOrigemAntes: return QStringLiteral("Executando Gatilhos Base de Dados de Origem (Antes de Converter) ") + t;
    case kGatilhoOrigemDepois:
        return QStringLiteral("Executando Gatilhos Base de Dados de Origem (Depois de Converter) ") + t;
    case kGatilhoDestinoAntes: return QStringLiteral("Executando Gatilhos Base de Dados Destino (Antes de Converter) ") + t;
    case kGatilhoDestinoDepois:
        return QStringLiteral("Executando Gatilhos Base de Dados Destino (Depois de Converter) ") + t;
    default: return QString();
    }
}

// One hook row; somenteUmaVez "S" marks a hook that is set inactive after a successful run.
struct Gatilho {
    int id = 0;
    QString nome;
    QString script;
    QString somenteUmaVez;   // VESK_CONVERSAO_GATILHOS_INPEX
};


class ExecucaoGatilhos {
public:
    explicit ExecucaoGatilhos(const ParametrosGatilhos& p) : p_(p) {}

    void executar()
    {
        // When either side is Oracle, commands get no terminator; otherwise ";" is appended to
        // each split command.
        const bool oracle = IsKind(Aparar(p_.tipoDestino), DatabaseKind::Oracle)
            || IsKind(Aparar(p_.tipoOrigem), DatabaseKind::Oracle);
        terminador_ = oracle ? QString() : QStringLiteral(";");
        // Types 1 and 2 are side 1 (source) and 3 and 4 are side 2 (target). The side filters the
        // query and picks the header line of the preview file.
        lado_ = p_.tipo <= kGatilhoOrigemDepois ? 1 : 2;
        log(QString());
        log(titulo(p_.tipo, p_.threadId));
        try {
            const QList<Gatilho> gatilhos = lerGatilhos();
            for (const Gatilho& g : gatilhos)
                executarGatilho(g);
            // The refresh is skipped in a preview because nothing was run against the target.
            if (atualizarDicionario_ && !arquivo()) {
                log(QStringLiteral("Atualizando Dicionário de Dados Ostravelt..."));
                atualizarDicionario();
                log(QStringLiteral("Dicionário de Dados Atualizado Ostravelt."));
            }
        } catch (const CancelamentoSilencioso& c) {
            // A command failed and said so; its hook's text follows the abort line.
            log(QStringLiteral("Erro(") + TextoErro(c) + QStringLiteral(") Operação Abortada ")
                + threadAbre(p_.threadId));
            // A CancelamentoSilencioso comes from a failed command that has already logged and
            // rolled back its hook. Here the abort line and the script text are added and it is
            // rethrown unchanged.
            log(scriptAtual_);
            throw;
        } catch (const std::exception& e) {
            log(QStringLiteral("Erro(") + TextoErro(e) + QStringLiteral(") Operação Abortada ") + threadAbre(p_.threadId));
            log(scriptAtual_);
            // Any other error, such as a failed hook read or one-shot update, rolls back the
            // current hook's transaction if there is one and becomes a CancelamentoSilencioso.
            if (transacao_)
                transacao_->rollback();
            throw CancelamentoSilencioso();
        }
    }

private:
    bool arquivo() const { return static_cast<bool>(p_.escreverArquivo); }

    void log(const QString& linha) const
    {
        if (p_.log)
            p_.log->adicionar(linha);
    }

    // The table's field mapping brought in line with the target table the hook changed,
    // each connection in the slot of its access layer.
    void atualizarDicionario() const
    {
        SilentUiHooks silencio;
        // Without the run's hooks a silent set is used, so the refresh shows nothing.
        UiHooks& ui = p_.ui ? *p_.ui : silencio;
        AmbienteCatalogo ambiente(ui);
        ambiente.configuracao = LeitorConfiguracaoBase(*p_.baseConhecimento, ui);
        const int conversao = p_.conversaoId;
        DbConnection* base = p_.baseConhecimento;
        ambiente.substituirVariaveis = [conversao, base](const QString& texto) {
            return SubstituirVariaveis(texto, conversao, *base);
        };
        // camada keeps a connection only when its layer matches: true keeps a Zeos connection,
        // false any other. Each connection therefore fills one of its side's two slots.
        auto camada = [](DbConnection* c, bool zeos) {
            return c && (c->layer() == Layer::Zeos) == zeos ? c : nullptr;
        };
        AtualizarCamposConversao(p_.tabelaId, tabelaDestino_, tabelaOrigem_, p_.tipoDestino, p_.tipoOrigem, false,
                                 camada(p_.conexaoOrigem, false), camada(p_.conexao, false), *p_.baseConhecimento, false,
                                 false, camada(p_.conexaoOrigem, true), camada(p_.conexao, true), ambiente);
    }

    QList<Gatilho> lerGatilhos()
    {
        if (!p_.baseConhecimento)
            throw ErroBaseConhecimento(QStringLiteral("Não há conexão com a base de conhecimento para ler os gatilhos."));
        // Only active hooks with a script, for this table, side and type, ordered by their order
        // column.
        const QString sql = QStringLiteral(
            "SELECT FCC.VESK_CONVERSAO_GATILHOS_NOME, FCC.VESK_CONVERSAO_GATILHOS_SCRIPT, "
            "FCT.VESK_CONVERSAO_TABELA_DESTINO, FCT.VESK_CONVERSAO_TABELA_ORIGEM, "
            "FCC.VESK_CONVERSAO_GATILHOS_INPEX, FCC.VESK_CONVERSAO_GATILHOS_ID "
            "FROM VESK_CONVERSAO_GATILHOS FCC "
            "LEFT JOIN VESK_CONVERSAO_TABELAS FCT ON FCT.VESK_CONVERSAO_TABELAS_ID = FCC.VESK_CONVERSAO_TABELAS_ID "
            "WHERE FCC.VESK_CONVERSAO_TABELAS_ID = ? AND FCC.VESK_CONVERSAO_GATILHOS_ATIVO = 'S' "
            "AND FCC.VESK_CONVERSAO_GATILHOS_EX_BAS = ? AND FCC.VESK_CONVERSAO_GATILHOS_TIPO = ? "
            "AND FCC.VESK_CONVERSAO_GATILHOS_SCRIPT IS NOT NULL "
            "ORDER BY FCC.VESK_CONVERSAO_GATILHOS_ORDEM");
        QSqlQuery q = ExecutarNaBase(*p_.baseConhecimento, sql, {p_.tabelaId, lado_, p_.tipo});
        QList<Gatilho> gatilhos;
        while (ProximoRegistro(q)) {
            // The joined table names are the same on every row, so they are taken from the first;
            // with no hooks they stay empty.
            if (gatilhos.isEmpty()) {
                tabelaDestino_ = Aparar(q.value(2).toString());
                tabelaOrigem_ = q.value(3).toString();
            }
            gatilhos.push_back(
                {q.value(5).toInt(), q.value(0).toString(), q.value(1).toString(), Aparar(q.value(4).toString())});
        }
        return gatilhos;
    }

    QStringList comandos(const QString& script) const
    {
        const QString tipo = p_.conexao ? p_.conexao->settings().kind.trimmed() : QString();
        const ScriptDividido divisao = DividirScriptSQL(script, DialetoScriptDoTipo(tipo));
        QStringList lista;
        // Scripts without a PL block, or with a terminator the splitter found, run as separate
        // commands. Otherwise the whole script is one command, so the inner ";" of a block is not
        // split.
        if (SemBlocoPL(script) || divisao.terminadorDoScript) {
            for (const ComandoScript& c : divisao.comandos)
                lista << c.texto + terminador_;
        } else {
            lista << script;
        }
        return lista;
    }

    void executarGatilho(const Gatilho& g)
    {
        scriptAtual_ = g.script;
        // Each hook gets a transaction of its own; the previous hook's transaction object is
        // dropped first.
        transacao_.reset();
        if (!arquivo() && p_.conexao) {
            transacao_ = std::make_unique<TransacaoConexao>(p_.conexao);
            // A failure to start the transaction is only logged: the hook still runs, and commit
            // or rollback are still called on the object.
            try {
                transacao_->iniciar();
            } catch (const ErroExecucaoSQL& e) {
                log(QStringLiteral("Erro ao Iniciar Transação: Erro(") + TextoErro(e) + QLatin1Char(')'));
                log(threadAbre(p_.threadId));
            }
        }
        const QString tipo = p_.conexao ? p_.conexao->tipoLiterais() : QString();
        const LiteralTexto literal = [tipo](const QString& valor) { return LiteralTextoSQL(valor, tipo); };
        // baseConhecimento is non-null here because lerGatilhos checked it. scriptAtual_ keeps the
        // replaced text, so an error logs what actually ran.
        scriptAtual_ = SubstituirVariaveis(g.script, p_.conversaoId, *p_.baseConhecimento, RegionalSettings(), literal);
        const QStringList lista = comandos(scriptAtual_);
        log(QStringLiteral("Executando Gatilho :") + Aparar(g.nome));
        for (const QString& comando : lista) {
            const QString aparado = Aparar(comando);
            if (arquivo()) {
                // In a preview, blank commands and a lone ";" are skipped; every other command is
                // written after a line naming the side.
                if (!aparado.isEmpty() && aparado != QLatin1String(";")) {
                    p_.escreverArquivo(lado_ == 1 ? QStringLiteral("--Script à ser executado banco de dados Origem")
                                                  : QStringLiteral("--Script à ser executado banco de dados Destino"));
                    p_.escreverArquivo(comando);
                }
                continue;
            }
            // Without a connection the commands are skipped, so the hook is only logged and
            // committed as a no-op.
            if (aparado.isEmpty() || !p_.conexao)
                continue;
            try {
                // Staged kinds refuse scripts, and the error takes the same abort path as a failed
                // command.
                if (const auto tipo = p_.conexao->kind(); tipo && IsStagedKind(*tipo))
                    throw ErroExecucaoSQL(
                        QStringLiteral("A base do tipo %1 é somente leitura: não é possível executar scripts nela.")
                            .arg(KindName(*tipo)));
                ExecutarTextoSQL(*p_.conexao, comando);
            } catch (const std::exception& e) {
                log(QStringLiteral("Erro ao Executar Script: ") + comando + QLatin1Char(' ') + threadAbre(p_.threadId));
                log(QStringLiteral("Erro(") + TextoErro(e) + QStringLiteral(") Operação Abortada ")
                    + threadAbre(p_.threadId));
                if (transacao_)
                    transacao_->rollback();
                // The extra help line is logged only for ADO-layer connections that use
                // transactions.
                if (p_.conexao->layer() == Layer::Ado && !p_.conexao->semTransacao())
                    log(QStringLiteral("Dúvidas Acesse: ") + kAjudaProvedor);
                throw CancelamentoSilencioso();
            }
            // Only a target-before hook sets the refresh flag, on a command whose upper-cased text
            // contains "UPDATE RDB$FIELDS"; once set it stays set for the remaining hooks.
            if (lado_ == 2 && p_.tipo == kGatilhoDestinoAntes && !atualizarDicionario_
                && comando.toUpper().contains(QLatin1String("UPDATE RDB$FIELDS")))
                atualizarDicionario_ = true;
        }
        if (transacao_)
            transacao_->commit();
        log(QStringLiteral("Gatilho: ") + Aparar(g.nome) + QStringLiteral(" Executado Com Sucesso. ")
            + threadAbre(p_.threadId));
        // A one-shot hook is set inactive only after all of its commands ran or were written and
        // the commit was made.
        if (g.somenteUmaVez == QLatin1String("S"))
            marcarExecutado(g.id);
    }

    // A one-shot hook becomes inactive once it has run (or was written to the file).
    void marcarExecutado(int id) const
    {
        // The update runs through the script runner on the knowledge base, with the run's id and
        // both database kinds in its environment.
        SilentUiHooks silencio;
        AmbienteScriptSQL ambiente(p_.ui ? *p_.ui : silencio);
        ambiente.ConversaoAtualId = p_.conversaoId;
        ambiente.TipoBaseOrigem = p_.tipoOrigem;
        ambiente.TipoBaseDestino = p_.tipoDestino;
        ambiente.SQLConectionBaseOstravelt = p_.baseConhecimento;
        ExecutarScriptSQL(ambiente,
                          QStringLiteral("UPDATE VESK_CONVERSAO_GATILHOS FG SET FG.VESK_CONVERSAO_GATILHOS_ATIVO = 'N' "
                                         "WHERE FG.VESK_CONVERSAO_GATILHOS_ID = ")
                              + QString::number(id) + QLatin1Char(';'),
                          p_.baseConhecimento, {}, {}, false, false, nullptr, QString(), nullptr, false, true);
    }

    // p_ is a reference, so the parameters must outlive the object; ExecutarGatilhos keeps that
    // true by using a temporary.
    const ParametrosGatilhos& p_;
    QString terminador_;
    int lado_ = 1;
    QString tabelaDestino_;
    QString tabelaOrigem_;
    QString scriptAtual_;
    bool atualizarDicionario_ = false;
    std::unique_ptr<TransacaoConexao> transacao_;
};

}  // namespace

// A new object for each call, so the flag, table names and transaction never carry over between
// calls.
void ExecutarGatilhos(const ParametrosGatilhos& p) { ExecucaoGatilhos(p).executar(); }
