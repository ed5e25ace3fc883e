#pragma once
// A project in a real knowledge base, with real source and target databases, converted
// by the real conversion thread. Tables are added to the project through the table
// dataset and their field mappings are made by the field-mapping synchronisation from
// the real source and target tables, as the wizard does.
#include "common/ui/memo_log.h"
#include "common/runtime/thread_registry.h"
#include "engine/run/conversion_thread.h"
#include "tests/support/real_databases.h"
#include "tests/support/kb_project.h"
#include "tests/support/test_environment.h"

#include <QStringList>
#include <functional>
#include <memory>

struct OpcoesExecucao {
    QStringList tabelas;          // "NAME(id)" lines; empty: every table added
    int commit = 100;
    int maxErros = 10;
    bool abortar = true;
    bool ignorarExcecoes = false;
    bool mostrarScript = false;
    QString arquivoPrevia;        // a preview into this file
    int agendamento = 0;
    int tipoExecucao = 1;
    bool esperarCadaComando = false;   // every record's statement waits for its answer
    int pararAposRegistros = 0;   // ask the run to stop once this many records are logged
    // Runs on the run's thread when the statement of this record (from 1) is logged, before it runs.
    int registroDoEvento = 0;
    std::function<void()> evento;
};

struct ResultadoExecucao {
    QStringList log;              // the run log
    QString textoLog() const { return log.join(QLatin1Char('\n')); }
    std::vector<LinhaThread> threads;
    std::vector<LinhaTabelaThread> tabelas;
    bool terminou = false;
};

class ConversaoDeTeste {
public:
    // charsetFirebird: the default character set of a new Firebird source or target file.
    ConversaoDeTeste(BaseReal origem, BaseReal destino, const QString& charsetFirebird = QStringLiteral("ISO8859_1"));
    bool disponivel() const { return origem_.disponivel() && destino_.disponivel(); }
    BaseReal baseOrigem() const { return origem_.base(); }
    BaseReal baseDestino() const { return destino_.base(); }

    BaseConhecimentoDeTeste& kb() { return kb_; }
    BaseDeTeste& origem() { return origem_; }
    BaseDeTeste& destino() { return destino_; }
    int projeto() const { return projeto_; }
    RegistroThreads& registro() { return registro_; }
    RecordingUiHooks& ui() { return ui_; }

    // Adds a finished table to the project and makes its field mapping from the target
    // table and the source (a table name or a SELECT text). Returns the table's id.
    int tabela(const QString& destino, const QString& origem, int ordem, int modo = 1,
               const QVariant& condicao = QVariant());
    QString linhaTabela(int id);   // "NAME(id)"
    // The lines of every table added, in the order they were added.
    const QStringList& linhasTabelas() const { return linhas_; }

    ResultadoExecucao executar(const OpcoesExecucao& opcoes);
    // That many runs of the same options, their threads started one right after another.
    std::vector<ResultadoExecucao> executarJuntos(const OpcoesExecucao& opcoes, int quantas);
    // The conversion thread's fields for these options, without controls.
    CamposExecutarScript campos(const OpcoesExecucao& opcoes);

private:
    BaseConhecimentoDeTeste kb_;
    BaseDeTeste origem_;
    BaseDeTeste destino_;
    int projeto_ = 0;
    RegistroThreads registro_;
    RecordingUiHooks ui_;
    QStringList linhas_;
};
