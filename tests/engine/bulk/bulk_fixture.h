#pragma once
// A bulk-insert project on real databases, run the way the conversion thread runs it:
// the fixture of the conversion run (knowledge base, source, target, mappings made by
// the synchronisation) plus a work folder that the target server can read (for
// PostgreSQL a folder open to the server's own user; for the embedded Firebird a folder
// under the bulk folder that the private root allows) and the settings that point there.
#include "common/ui/memo_log.h"
#include "engine/run/run_status.h"
#include "tests/engine/run/conversion_fixture.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A run log that can ask the run to stop when a line begins with a given text.
class LogComParadaBulk : public MemoLista {
public:
    void adicionar(const QString& linha) override;
    void pararEm(const QString& inicio, ControleExecucao* controle)
    {
        inicio_ = inicio;
        controle_ = controle;
    }

private:
    QString inicio_;
    ControleExecucao* controle_ = nullptr;
};

// The rows of a query as texts: NULL for null, Booleans "true"/"false", bytes as hex.
QList<QStringList> LinhasDaConsulta(BaseDeTeste& base, const QString& sql);

struct ResultadoCarga {
    QStringList log;
    QString textoLog() const { return log.join(QLatin1Char('\n')); }
    std::vector<LinhaTabelaThread> tabelas;
    int threadId = 0;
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

private:
    std::unique_ptr<QTemporaryDir> pasta_;
};
