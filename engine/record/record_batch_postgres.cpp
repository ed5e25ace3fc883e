// PostgreSQL: record statements sent through libpq's pipeline mode, each record's outcome
// read in order at the next sync, and a failed record recovered as when it waits.
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/script/statement_splitter.h"
#include "engine/record/record_batch_sending.h"

namespace {

// Records sent before their outcomes are read anyway, whatever the commit interval: the
// memory they take stays small.
constexpr std::size_t kMaisPendentes = 1000;
constexpr qsizetype kMaisCaracteres = 8 * 1024 * 1024;

}  // namespace

std::optional<qsizetype> LoteRegistros::EnvioPostgres::aceita(const QString& comando) const
{
    // Only inside the run's transaction, on a connection on which nothing else is read.
    if (!lote_.transacao_.ativa() || (pipeline_.idle() && !pipeline_.readyInTransaction()))
        return std::nullopt;
    if (!ComandoDeGravacao(comando))
        return std::nullopt;
    return ComandoUnico(comando, DialetoScript::PostgreSQL);
}

void LoteRegistros::EnvioPostgres::incluir(Pendente registro, std::deque<Pronto>& prontos)
{
    if (pendentes_.size() >= kMaisPendentes || caracteres_ >= kMaisCaracteres)
        concluir(prontos);
    caracteres_ += registro.comando.size();
    pendentes_.push_back(std::move(registro));
    if (pendentes_.back().recusa.isEmpty())
        enviar(pendentes_.back());
}

void LoteRegistros::EnvioPostgres::enviar(Pendente& p)
{
    static const QByteArray savepoint = kSavepointRegistro.toUtf8();
    static const QByteArray liberar = kLiberarSavepointRegistro.toUtf8();
    p.enviado = true;
    p.comSavepoint = lote_.comSavepoint_;
    p.consultas = 0;
    p.erroEnvio.clear();
    const auto mandar = [&](const QByteArray& sql) {
        if (!p.erroEnvio.isEmpty())
            return;
        p.erroEnvio = pipeline_.send(sql);
        if (p.erroEnvio.isEmpty())
            ++p.consultas;
    };
    if (p.comSavepoint)
        mandar(savepoint);
    mandar(p.comando.toUtf8());
    if (p.comSavepoint)
        mandar(liberar);
}

LoteRegistros::EnvioPostgres::Leitura LoteRegistros::EnvioPostgres::ler(const Pendente& p)
{
    Leitura l;
    const int doComando = p.comSavepoint ? 1 : 0;
    for (int i = 0; i < p.consultas; ++i) {
        const PostgresPipeline::Result r = pipeline_.next();
        if (l.erro || r.outcome == PostgresPipeline::Outcome::Succeeded)
            continue;
        // A statement skipped with nothing failed before it in this record never ran: it
        // cannot count as written.
        l.erro = r.outcome == PostgresPipeline::Outcome::Failed ? r.error
                                                                  : QStringLiteral("O servidor não executou o comando.");
        l.comandoFalhou = i == doComando;
    }
    if (!l.erro && !p.erroEnvio.isEmpty())
        l.erro = p.erroEnvio;
    return l;
}

QString LoteRegistros::EnvioPostgres::recuperarDepoisDe(const Pendente& p, const Leitura& l)
{
    try {
        if (!p.comSavepoint)
            lote_.recuperar();
        else if (l.comandoFalhou)
            ExecutarTextoSQL(*lote_.destino_, kVoltarSavepointRegistro);
    } catch (const ErroExecucaoSQL& e) {
        return TextoErro(e);
    }
    return *l.erro;
}

void LoteRegistros::EnvioPostgres::concluir(std::deque<Pronto>& prontos)
{
    while (!pendentes_.empty()) {
        for (Pendente& p : pendentes_)
            if (!p.enviado && p.recusa.isEmpty())
                enviar(p);
        pipeline_.sync();
        bool falhou = false;
        while (!pendentes_.empty() && !falhou) {
            Pendente p = std::move(pendentes_.front());
            pendentes_.pop_front();
            caracteres_ -= p.comando.size();
            if (!p.recusa.isEmpty()) {
                prontos.push_back({p.comando, p.recusa});
                continue;
            }
            const Leitura l = ler(p);
            if (!l.erro) {
                if (!p.comSavepoint)
                    lote_.executados_.push_back({p.comando, {}});
                prontos.push_back({p.comando, std::nullopt});
                continue;
            }
            // The server skipped every later statement up to the sync: they go out again
            // once the batch is recovered, in the form it then has.
            falhou = true;
            pipeline_.finish();
            for (Pendente& resto : pendentes_)
                resto.enviado = false;
            if (pipeline_.lost()) {
                // Nothing is recovered on a connection that is gone: the records still
                // waiting end with its error too (the run stops at the first).
                prontos.push_back({p.comando, *l.erro});
                for (const Pendente& resto : pendentes_)
                    prontos.push_back({resto.comando, resto.recusa.isEmpty() ? *l.erro : resto.recusa});
                pendentes_.clear();
                caracteres_ = 0;
                return;
            }
            prontos.push_back({p.comando, recuperarDepoisDe(p, l)});
        }
    }
    pipeline_.finish();
}

void LoteRegistros::EnvioPostgres::abandonar() noexcept
{
    pipeline_.finish();
    pendentes_.clear();
    caracteres_ = 0;
}

bool LoteRegistros::EnvioPostgres::reexecutar(const std::vector<Executado>& comandos)
{
    for (const Executado& e : comandos)
        if (!e.valores.isEmpty())
            return false;
    if (!pipeline_.idle() || !pipeline_.readyInTransaction())
        return false;
    QString erroEnvio;
    int enviados = 0;
    for (const Executado& e : comandos) {
        erroEnvio = pipeline_.send(e.comando.toUtf8());
        if (!erroEnvio.isEmpty())
            break;
        ++enviados;
    }
    pipeline_.sync();
    QString erro;
    for (int i = 0; i < enviados; ++i) {
        const PostgresPipeline::Result r = pipeline_.next();
        if (erro.isEmpty() && r.outcome == PostgresPipeline::Outcome::Failed)
            erro = r.error;
    }
    pipeline_.finish();
    if (erro.isEmpty())
        erro = erroEnvio;
    if (!erro.isEmpty())
        throw ErroExecucaoSQL(erro);
    return true;
}
