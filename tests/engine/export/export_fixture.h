#pragma once
// An export project on real databases: a knowledge base, a real source and a CSV target
// folder, run the way the conversion thread runs an export (kind of run 3).
#include "common/runtime/thread_registry.h"
#include "engine/run/run_frame_controls.h"
#include "tests/support/kb_project.h"
#include "tests/support/real_databases.h"

#include <QStringList>
#include <QTemporaryDir>

struct OpcoesExportacao {
    bool cabecalho = true;
    QString delimitador = QStringLiteral(";");
    int agendamento = 0;
    int maxErros = 10;
    bool abortar = true;
    QString pararEm;   // the run is asked to stop when a log line begins with this text
};

struct ResultadoExportacao {
    QStringList log;
    QString textoLog() const { return log.join(QLatin1Char('\n')); }
    int threadId = 0;
    // What the run told the frame of its end (none: it told nothing), and the registry's
    // table rows right after the run.
    std::optional<DesfechoExecucao> desfecho;
    std::vector<LinhaTabelaThread> tabelas;
};

class ExportacaoDeTeste {
public:
    explicit ExportacaoDeTeste(BaseReal origem, const QString& charsetFirebird = QStringLiteral("ISO8859_1"));

    BaseConhecimentoDeTeste& kb() { return kb_; }
    BaseDeTeste& origem() { return origem_; }
    int projeto() const { return projeto_; }
    QString pasta() const { return pasta_.path(); }
    RecordingUiHooks& ui() { return ui_; }
    RegistroThreads& registro() { return registro_; }

    // A finished table of the project exporting the source text into the target file.
    int tabela(const QString& destino, const QString& origem, int ordem);
    ResultadoExportacao executar(const OpcoesExportacao& opcoes = {});

    // The exported file's bytes, and rows read back through a CSV connection (the
    // staged reader, as a project with this folder as its source reads them).
    QByteArray arquivo(const QString& nome) const;
    QList<QVariantList> lerValoresComoCsv(const QString& select);

private:
    BaseConhecimentoDeTeste kb_;
    BaseDeTeste origem_;
    QTemporaryDir pasta_;
    int projeto_ = 0;
    RegistroThreads registro_;
    RecordingUiHooks ui_;
    QStringList linhas_;
};
