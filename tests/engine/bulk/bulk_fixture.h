#pragma once
// A bulk-insert project on real databases, run the way the conversion thread runs it:
// the fixture of the conversion run (knowledge base, source, target, mappings made by
// the synchronisation) plus a work folder that the target server can read (for
// PostgreSQL a folder open to the server's own user; for the embedded Firebird a folder
// under the bulk folder that the private root allows; for the Firebird server a folder of
// the server's group under the folder its configuration allows) and the settings that
// point there.
#include "common/ui/memo_log.h"
#include "engine/run/run_frame_controls.h"
#include "engine/run/run_status.h"
#include "tests/engine/run/conversion_fixture.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A run log that can ask the run to stop, or do something on the run's thread, when a
// line begins with a given text.
class LogComParadaBulk : public MemoLista {
public:
    void adicionar(const QString& linha) override;
    void pararEm(const QString& inicio, ControleExecucao* controle)
    {
        inicio_ = inicio;
        controle_ = controle;
    }
    void aoLogar(const QString& inicio, std::function<void()> evento)
    {
        inicioEvento_ = inicio;
        evento_ = std::move(evento);
    }

private:
    QString inicio_;
    ControleExecucao* controle_ = nullptr;
    QString inicioEvento_;
    std::function<void()> evento_;
};

// The rows of a query as texts: NULL for null, Booleans "true"/"false", bytes as hex.
QList<QStringList> LinhasDaConsulta(BaseDeTeste& base, const QString& sql);

struct ResultadoCarga {
    QStringList log;
    QString textoLog() const { return log.join(QLatin1Char('\n')); }
    // The run's work file of its first table, as the line "Extraindo o Arquivo ..." names it.
    QString arquivoTrabalho() const;
    std::vector<LinhaTabelaThread> tabelas;
    int threadId = 0;
    // What the run told the frame of its end (none: it told nothing).
    std::optional<DesfechoExecucao> desfecho;
};

class CargaDeTeste : public ConversaoDeTeste {
public:
    CargaDeTeste(BaseReal origem, BaseReal destino, const QString& charsetFirebird = QStringLiteral("ISO8859_1"));

    // The work folder of the project as this machine writes it ("<folder>/BULK_INSERT_../CnvN/").
    QString pastaProjeto() const;
    // A setting of the knowledge base (created when missing).
    void configurar(const QString& nome, const QString& valor);

    // ExecutarBulkInsert over the listed tables (empty: every table added); with pararEm,
    // the run is asked to stop when a log line begins with that text.
    ResultadoCarga executarBulk(const QStringList& tabelas = {}, const QString& pararEm = {}, int maxErros = 10,
                                bool abortar = true);
    // The same with an event: when a log line begins with linha, evento runs on the run's
    // thread (once).
    ResultadoCarga executarBulkCom(const QString& linha, std::function<void()> evento);
    // The folder the work folders of the project are made in (the settings point there).
    QString pastaBase() const;
    // The run connects to the target as this role instead of the fixture's own (and,
    // when given, through this server).
    void conectarDestinoComo(const QString& usuario, const QString& senha, const QString& servidor = QString());

private:
    ResultadoCarga executarCarga(const QStringList& tabelas, const QString& pararEm, int maxErros, bool abortar,
                            const QString& linhaEvento, std::function<void()> evento);

    std::unique_ptr<QTemporaryDir> pasta_;
    QString caminhoPasta_;
    QString usuarioDestino_;
    QString senhaDestino_;
    QString servidorDestino_;
};
