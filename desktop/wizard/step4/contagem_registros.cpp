/*
 * Runs the row counts of step 4. A factory builds each counting object inside a shared_ptr.
 * iniciar starts a detached thread that holds a strong reference until Execute returns. Execute
 * counts the tables one after another and appends each result to a mutex-guarded list. The GUI
 * side polls terminou and drains retirarContagens under the same mutex, so results arrive in the
 * order they were made. Execute writes the thread's registry row when it starts and again when it
 * ends.
 */
#include "desktop/wizard/step4/contagem_registros.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/runtime/thread_priority.h"
#include "common/runtime/thread_registry.h"
#include "dbaccess/catalog/catalog_count.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <thread>

// numero_ is drawn from the registry here, before any thread exists, and keys both registry writes
// Execute makes.
ContagemTabelas::ContagemTabelas(Parametros p, RegistroThreads& registro, QString descricao, QString classe,
                                 int tagConexao, int tagBase)
    : p_(std::move(p)), registro_(registro), descricao_(std::move(descricao)), classe_(std::move(classe)),
      tagConexao_(tagConexao), tagBase_(tagBase), numero_(registro.novoNumeroExecucao())
{
}

ContagemTabelas::~ContagemTabelas() = default;

std::shared_ptr<TContTabOrigem> TContTabOrigem::criar(Parametros p, RegistroThreads& registro)
{
    // The constructor is protected, so the object is built with new inside the shared_ptr instead
    // of make_shared; it must be owned by a shared_ptr before iniciar, whose shared_from_this
    // needs one. The source clones with tag 1, the knowledge base with tag 2.
    return std::shared_ptr<TContTabOrigem>(
        new TContTabOrigem(std::move(p), registro, kDescricaoContagemOrigem, kClasseContagemOrigem, 1, 2));
}

std::shared_ptr<TContTabDest> TContTabDest::criar(Parametros p, RegistroThreads& registro)
{
    // Brackets are switched off here whatever the caller passed, so only a source count can
    // bracket ADO names.
    p.colchetes = false;
    // An ADO target clones its connection with tag 20, any other layer with 3; the knowledge base
    // clone uses 4.
    const int tag = p.conexao.layer == Layer::Ado ? 20 : 3;
    return std::shared_ptr<TContTabDest>(
        new TContTabDest(std::move(p), registro, kDescricaoContagemDestino, kClasseContagemDestino, tag, 4));
}

void ContagemTabelas::iniciar()
{
    // The lambda's copy of self keeps the object alive after every other owner lets go. An
    // exception escaping Execute is logged and swallowed. fim_ is set afterwards on every path, so
    // terminou turns true only once Execute has left.
    std::thread([self = shared_from_this()] {
        try {
            self->Execute();
        } catch (const std::exception& e) {
            RegistrarErroDescartado("ContagemTabelas", e);
        } catch (...) {
            RegistrarErroDescartado("ContagemTabelas");
        }
        std::lock_guard lock(self->mutex_);
        self->fim_ = true;
    }).detach();
}

bool ContagemTabelas::terminou() const
{
    std::lock_guard lock(mutex_);
    return fim_;
}

std::vector<ContagemItem> ContagemTabelas::retirarContagens()
{
    std::lock_guard lock(mutex_);
    std::vector<ContagemItem> r;
    // Swapping with an empty vector hands over everything written so far and leaves the list empty
    // for the next call.
    r.swap(contagens_);
    return r;
}

void ContagemTabelas::Execute()
{
    AplicarPrioridadeThreadAtual(tpNormal);
    std::unique_ptr<DbConnection> base;
    // With no knowledge base, or when its clone throws, base stays null and HoraDoServidorOuLocal
    // is given a null connection.
    if (p_.base) {
        try {
            base = ClonarConexao(*p_.base, tagBase_);
        } catch (const std::exception& e) {
            RegistrarErroDescartado("ContagemTabelas: base de conhecimento", e);
        }
    }
    const FonteHora hora = HoraDoServidorOuLocal(base.get());
    registro_.SetThreads(numero_, weak_from_this(), descricao_, kStatusRunning, classe_, hora,
                         GetNomePrioridadeThread(tpNormal));
    try {
        // The counting connection: the kind's own layer, opened in this thread.
        std::unique_ptr<DbConnection> conexao = p_.conexao.layer == Layer::Zeos
                                                    ? ClonarConexaoZeos(p_.conexao)
                                                    : ClonarConexao(p_.conexao, tagConexao_);
        // Exactly one of comum and zeos is set, chosen by the clone's own layer; both stay null
        // when the clone returned nothing.
        DbConnection* comum = conexao && conexao->layer() != Layer::Zeos ? conexao.get() : nullptr;
        DbConnection* zeos = conexao && conexao->layer() == Layer::Zeos ? conexao.get() : nullptr;
        const bool colchetes = p_.colchetes && p_.conexao.layer == Layer::Ado;
        for (int i = 0; i < p_.tabelas.size(); ++i) {
            // A stop is checked only between tables, so a count in progress finishes first; counts
            // already stored can still be retrieved.
            if (pedidoParada())
                break;
            // indice is the position in p_.tabelas, e.g. the third name gives 2, so tabela(indice)
            // maps a count back to its name.
            ContagemItem contagem{i};
            try {
                // The listed name, written so that the count reads exactly that table (a
                // reserved word such as order quoted); the ADO brackets go around the name as
                // listed, and only an ADO count has them.
                const QString tabela =
                    colchetes ? p_.tabelas.at(i) : NomeListadoExato(p_.tabelas.at(i), p_.tipoBase);
                contagem.registros = GetQtdRegistros(tabela, p_.tipoBase, comum, QString(), colchetes, zeos);
            } catch (const std::exception& e) {
                // A table that cannot be counted says so; the next one is counted.
                contagem.erro = TextoErro(e);
            }
            // Each result, a count or an error, is appended as soon as it is made, so the GUI can
            // take it while later tables are still being counted.
            std::lock_guard lock(mutex_);
            contagens_.push_back(std::move(contagem));
        }
    } catch (const std::exception& e) {
        RegistrarErroDescartado("ContagemTabelas", e);
    }
    // Reached after a finished loop, a stop or a failed connection alike; the final registry write
    // marks the row Terminated with an empty description and class.
    setThreadStatusExec(TThreadStatusExec::tsTerminatedExec);
    registro_.SetThreads(numero_, HandleTrabalhador(), QString(), kStatusTerminated, QString(), hora, QString());
}
