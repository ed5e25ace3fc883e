/*
 * Builds each copy as one script text and runs it once through executarCopia, so the runner's own
 * transaction covers the whole copy. ClonarProjetoConversao receives the new project id while the
 * project row's copy is built, then appends the child rows' statements. CopiarTabelaConversao
 * takes a new table id from its generator first, and only then builds and runs the table script.
 * When ids or statements cannot be made, nothing runs.
 */
#include "dbaccess/repository/project_copy.h"

#include "common/kb/kb_error.h"
#include "common/kb/kb_generators.h"
#include "common/repository/project_repository_copy.h"
#include "common/ui/uihooks.h"

namespace {

// The same runner arguments serve both copies, so a project clone and a table copy are executed
// alike.
bool executarCopia(const AmbienteScriptSQL& ambiente, DbConnection& kb, const QString& script)
{
    return ExecutarScriptSQL(ambiente, script, &kb, {}, {}, true, false, nullptr, QString(), nullptr, false, true);
}

}  // namespace

int ClonarProjetoConversao(const AmbienteScriptSQL& ambiente, DbConnection& kb, int AConversaoId)
{
    // Declared first, so the wait window covers both building and running the script.
    WaitGuard aguarde(ambiente.ui, QString::fromUtf8(kAguardeClonando));
    QString script;
    int novoId = 0;
    try {
        QString expressaoNome;
        // novoId receives the new project's id here; the child rows' copy on the next line needs
        // it as their new parent.
        script = CopiarRegistroTabela(QStringLiteral("VESK_CONVERSAO"), QStringLiteral("VESK_CONVERSAO_ID"),
                                      QStringLiteral("GEN_VESK_CONVERSAO_ID"),
                                      QStringLiteral("VESK_CONVERSAO_ID = ") + QString::number(AConversaoId), kb, novoId,
                                      QString(), 0, true, 1, expressaoNome);
        // The statements are joined with "; " because the runner splits the script into
        // statements.
        script += QStringLiteral("; ") + CopiarConversao(novoId, AConversaoId, kb);
    } catch (const ErroBaseConhecimento& e) {
        // A failure while the statements are built is shown, and 0 is returned without running
        // anything.
        ambiente.ui.mostrarErro(QStringLiteral("Ocorreu o Seguinte erro ao Clonar Projeto de Conversão: ") + e.texto());
        return 0;
    }
    // A failed run also returns 0, even though novoId was already taken.
    return executarCopia(ambiente, kb, script) ? novoId : 0;
}

bool CopiarTabelaConversao(const AmbienteScriptSQL& ambiente, DbConnection& kb, int AConversaoId, int ATabelaId)
{
    QStringList erros;
    const int novaTabela = GetProximoGenerator(0, kb, &erros, QStringLiteral("GEN_VESK_CONVERSAO_TABELAS_ID"));
    // A result of 0 or below means the generator failed; its first error text, if any, is shown
    // instead of the generic one.
    if (novaTabela <= 0) {
        // A copy under id 0 would collide with the next one; nothing runs.
        ambiente.ui.mostrarErro(erros.isEmpty() ? QStringLiteral("Ocorreu o Seguinte erro ao Retornar Seq. Tabela Conv.")
                                                : erros.first());
        return false;
    }
    return executarCopia(ambiente, kb, ScriptCopiaTabelaConversao(AConversaoId, ATabelaId, novaTabela));
}
