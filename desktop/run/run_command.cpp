/*
 * Maps the component that raised a run command to the command, and the command to a run mode and a
 * priority caption; DecidirExecucao chains these and first asks the command's question through
 * UiHooks.
 */
#include "desktop/run/run_command.h"

#include "common/ui/uihooks.h"

ComandoExecucao ComandoDoComponente(const QString& nomeComponente)
{
    if (nomeComponente == QLatin1String("SalvarparaArquivoTexto1") || nomeComponente == QLatin1String("MenuItem2"))
        return ComandoExecucao::Previa;
    if (nomeComponente == QLatin1String("BulkInsert1") || nomeComponente == QLatin1String("MenuItem3"))
        return ComandoExecucao::BulkInsert;
    return ComandoExecucao::Executar;
}

int ModoExecucao(ComandoExecucao comando, const QString& tipoBaseDestino)
{
    // A CSV target wins over the command, so even a preview or a bulk insert gives 3 here.
    if (tipoBaseDestino == QLatin1String("CSV"))
        return 3;
    return comando == ComandoExecucao::BulkInsert ? 2 : 1;
}

QString LegendaPrioridade(int modo)
{
    switch (modo) {
    case 2:
        return QStringLiteral("Selecione a Prioridade Bulk Insert");
    case 3:
        return QStringLiteral("Selecione a Prioridade Exportação");
    default:
        return QStringLiteral("Selecione a Prioridade Script");
    }
}

// contains() is a case-sensitive substring test, so "Firebird" passes and "firebird" does not.
bool BulkInsertDisponivel(const QString& tipoBaseDestino)
{
    // The kind's name must occur in the list; an empty name occurs nowhere.
    return !tipoBaseDestino.isEmpty()
        && QStringLiteral("Firebird;SQLServer;PostgreSQL").contains(tipoBaseDestino);
}

QString NomeArquivoTexto(const QString& escolhido)
{
    const QString nome = escolhido.trimmed();
    if (nome.isEmpty())
        return {};
    // The check ignores case and position: "dados.TXT" and "a.txt.bak" are kept as typed, and
    // "dados" becomes "dados.txt".
    return nome.toUpper().contains(QLatin1String(".TXT")) ? nome : nome + QStringLiteral(".txt");
}

DecisaoExecucao DecidirExecucao(const QString& nomeComponente, const QString& tipoBaseDestino, UiHooks& ui)
{
    DecisaoExecucao d;
    const ComandoExecucao comando = ComandoDoComponente(nomeComponente);
    if (comando == ComandoExecucao::Previa) {
        d.previa = true;
        // A cancelled or blank choice gives an empty name and returns with iniciar false.
        d.arquivoPrevia = NomeArquivoTexto(ui.escolherArquivoSalvar(kTituloSalvarArquivo, kFiltroArquivoTexto, QString()));
        if (d.arquivoPrevia.isEmpty())
            return d;
    } else if (comando == ComandoExecucao::BulkInsert) {
        // Declining the warning returns with iniciar false; a plain run asks nothing.
        if (!ui.perguntar(kAvisoBulkInsert))
            return d;
    }
    d.modo = ModoExecucao(comando, tipoBaseDestino);
    d.legendaPrioridade = LegendaPrioridade(d.modo);
    d.iniciar = true;
    return d;
}
