/*
 * Creates and tears down the data module: it marks its own connection as the knowledge base, takes
 * a style from the configuration for the desktop, binds the dataset events and then publishes
 * itself in a process-wide atomic pointer. Connecting is passed to the free ConectarBase with the
 * module's hooks, context and program.
 */
#include "common/runtime/dm_ostravelt.h"

#include "common/config/program_paths.h"
#include "common/kb/kb_dataset_events.h"
#include "common/ui/uihooks.h"

#include <atomic>

namespace {
std::atomic<TDMOstravelt*> instanciaAtual{nullptr};
}

TDMOstravelt* TDMOstravelt::instancia() { return instanciaAtual.load(); }

TDMOstravelt::TDMOstravelt(Programa programa, UiHooks& ui)
    : programa_(programa), ui_(ui), config_(CaminhoArquivoConfiguracao())
{
    kb_.setBaseConhecimento(true);
    if (programa_ == Programa::Desktop) {
        const QString estilo = config_.GetStyleIni().trimmed();
        // "Windows" counts as no setting, so estilo_ stays empty and the default look is kept.
        if (!estilo.isEmpty() && estilo != QLatin1String("Windows"))
            estilo_ = estilo;
    }
    LigarEventosDatasets(datasets_, kb_, contexto_, ui_);
    // Stored last, after the events are bound, so instancia() only sees a fully built module.
    instanciaAtual.store(this);
}

int TDMOstravelt::GetSeqConvTabela() { return ::GetSeqConvTabela(kb_, ui_); }

TDMOstravelt::~TDMOstravelt()
{
    TDMOstravelt* eu = this;
    // Clears the pointer only while it still points here, so destroying an older module does not
    // unpublish a newer one.
    instanciaAtual.compare_exchange_strong(eu, nullptr);
}

bool TDMOstravelt::ConectarBase(const QString& _ATipoConexao, const QString& _ANomeServ,
                                const QString& _ACaminhoNomeBase, const QString& _AUsuario, const QString& _ASenha,
                                const QString& _ACharSet, const QString& _ADialeto, DbConnection* _ASQLConect,
                                bool _ATestar, bool _AWinAutentic, const QString& _ADriverVersao,
                                DbConnection* _AZConnection, DbConnection* _AADOConnection)
{
    const ArgumentosConexao a{_ATipoConexao, _ANomeServ, _ACaminhoNomeBase, _AUsuario, _ASenha, _ACharSet,
                              _ADialeto,     _ATestar,   _AWinAutentic,     _ADriverVersao};
    return ::ConectarBase({ui_, contexto_, programa_}, a, _ASQLConect, _AZConnection, _AADOConnection);
}
