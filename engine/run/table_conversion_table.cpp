// One table of a conversion run: hooks, transactions, the source read and counted, the
// clear of mode 1, the record loop with its commits, errors and stop requests, and the
// table's end.
#include "common/connection/db_connection.h"
#include "common/repository/project_repository_source_sql.h"
#include "common/ui/silent_cancel.h"
#include "common/runtime/thread_registry.h"
#include "common/text/variables.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/repository/project_repository_run_stamps.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "engine/run/conversion_formats.h"
#include "engine/record/hook_scripts.h"
#include "engine/record/record_batch.h"
#include "engine/record/record_values.h"
#include "engine/run/run_control.h"
#include "engine/script/code_implement.h"
#include "engine/script/script_error.h"
#include "engine/record/source_row.h"
#include "engine/run/table_conversion_run.h"
#include "engine/record/value_mappings.h"

#include <QDateTime>

#include <algorithm>

namespace {

QString agora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
QString agoraFim() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy:HH:mm:ss")); }

bool firebirdOuInterbase(const QString& tipo)
{
    return tipo == QLatin1String("Firebird") || tipo == QLatin1String("Interbase");
}

// Drivers that stream a forward-only result and lose it when another statement runs on
// the same connection: the source query gets a connection of its own there.
bool leituraExclusiva(const DbConnection& c)
{
    const QString driver = c.database().driverName();
    return driver == QLatin1String("QPSQL") || driver == QLatin1String("QMYSQL")
        || driver == QLatin1String("QMARIADB") || driver == QLatin1String("QODBC");
}

}  // namespace

AmbienteScriptSQL ExecucaoConversao::ambienteScript() const
{
    AmbienteScriptSQL a(ambiente_.ui);
    a.ConversaoAtualId = p_.ConversaoId;
    a.TipoBaseOrigem = p_.TpBaseOrg;
    a.TipoBaseDestino = p_.TpBaseDest;
    a.SQLConectionBaseOstravelt = vesk_;
    if (formatos_)
        a.regional = formatos_->regional;
    return a;
}

void ExecucaoConversao::abrirLeitura()
{
    leitura_ = origem_;
    if (!origem_ || !leituraExclusiva(*origem_))
        return;
    if (!leituraPropria_) {
        leituraPropria_ = std::make_unique<DbConnection>(origem_->layer(), origem_->nome() + QStringLiteral("Leitura"));
        leituraPropria_->open(origem_->settings());
    }
    leitura_ = leituraPropria_.get();
}

qint64 ExecucaoConversao::contarRegistros(const QString& sql, const QString& nome)
{
    const Layer layer = origem_ ? origem_->layer() : Layer::DbExpress;
    try {
        ConnectionQuery contagem(layer, origem_);
        contagem.setSQL(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(") CONTAGEM_ORIGEM"));
        contagem.open();
        if (contagem.next())
            return contagem.value(0).toLongLong();
    } catch (const std::exception&) {
        // Some texts cannot stand in a derived table (an ORDER BY on SQL Server, a ";"):
        // read them once to the end instead.
    }
    ConnectionQuery leitura(layer, origem_);
    leitura.setForwardOnly(true);
    leitura.setSQL(sql);
    leitura.open();
    qint64 total = 0;
    while (leitura.next()) {
        ++total;
        if (p_.thread && p_.thread->pedidoParada()) {
            trDestino_.rollback();
            logs_.logar(QStringLiteral("Processo Abortado Conversão Tabela(") + nome + QStringLiteral(") Thread (") + th()
                        + QLatin1Char(')'));
            throw FimDaExecucao{};
        }
    }
    return total;
}

void ExecucaoConversao::executarGatilhos(int tabelaId, int tipo)
{
    ParametrosGatilhos g;
    g.tabelaId = tabelaId;
    g.tipo = tipo;
    g.conexao = tipo <= kGatilhoOrigemDepois ? origem_ : destino_;
    g.conexaoOrigem = origem_;
    g.log = p_.controles.MemLogs;
    g.baseConhecimento = vesk_;
    g.threadId = p_.threadId;
    g.tipoDestino = p_.TpBaseDest;
    g.tipoOrigem = p_.TpBaseOrg;
    g.conversaoId = p_.ConversaoId;
    g.ui = &ambiente_.ui;
    if (previa() && arquivoPrevia_)
        g.escreverArquivo = [this](const QString& linha) { escreverArquivo(linha); };
    try {
        ExecutarGatilhos(g);
    } catch (const CancelamentoSilencioso&) {
        throw FimDaExecucao{};   // the hook runner logged its lines
    }
}

void ExecucaoConversao::limparTabela(const QString& nome, int modo, const QString& condicao)
{
    if (modo != 1)
        return;
    QString comando;
    if (!condicao.trimmed().isEmpty())
        comando = (p_.TpBaseDest == QLatin1String("SQLServer") ? QStringLiteral("DELETE T FROM ") + nome + QStringLiteral(" AS T ")
                                                              : QStringLiteral("DELETE FROM ") + nome + QStringLiteral(" T "))
            + QStringLiteral("WHERE ") + condicao + terminador_;
    else
        comando = QStringLiteral("DELETE FROM ") + nome + terminador_;
    const AmbienteScriptSQL a = ambienteScript();
    const QString tipoDestino = formatos_ ? formatos_->tipoLiteral : p_.TpBaseDest;
    const LiteralTexto literal = [tipoDestino](const QString& v) { return LiteralTextoSQL(v, tipoDestino); };

    if (previa()) {
        if (!arquivoPrevia_)
            return;
        if (!condicao.trimmed().isEmpty())
            comando = SubstituirVariaveis(comando, p_.ConversaoId, *vesk_, a.regional, literal);
        escreverArquivo(comando);
        return;
    }
    logs_.execucao(QString());
    logs_.execucao(QStringLiteral("Removendo Registros Tabela ") + nome + QStringLiteral(" (Base Destino) Thread (") + th()
                   + QLatin1Char(')'));
    logs_.execucao(QString());
    logs_.agendamento(QString());
    logs_.agendamento(QStringLiteral("Removendo Registros Tabela ") + nome + QStringLiteral(" (Base Destino) Thread (") + th()
                      + QLatin1Char(')'));
    try {
        comando = SubstituirVariaveis(comando, p_.ConversaoId, *vesk_, a.regional, literal);
        ConnectionQuery limpeza(destino_ ? destino_->layer() : Layer::DbExpress, destino_);
        limpeza.setSQL(comando);
        limpeza.exec();
        trDestino_.commit();
        logs_.logar(QStringLiteral("Removido Registros Tabela ") + nome + QStringLiteral(" (Base Destino) Thread (") + th()
                    + QLatin1Char(')'));
    } catch (const std::exception& e) {
        logs_.logar(QStringLiteral("Erro Ao Executar Script: ") + comando + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
        logs_.logar(QStringLiteral("Erro(") + QString::fromUtf8(e.what()) + QStringLiteral(")  Thread (") + th() + QLatin1Char(')'));
        trDestino_.rollback();
    }
    iniciarTransacoes();
}

void ExecucaoConversao::converterTabela(const QString& linha)
{
    const int abre = linha.indexOf(QLatin1Char('('));
    const QString nome = (abre >= 0 ? linha.left(abre) : linha).trimmed();
    const int fecha = linha.indexOf(QLatin1Char(')'));
    const int tabelaId = abre >= 0 && fecha > abre ? linha.mid(abre + 1, fecha - abre - 1).trimmed().toInt() : 0;
    const ControlesExecucao& c = p_.controles;
    const AmbienteScriptSQL a = ambienteScript();

    // 1-3: registry, start stamp, the table's fields and source SQL.
    if (!previa()) {
        registrarTabela(nome, kStatusRunning);
        MarcarInicioFimTabela(a, *vesk_, tabelaId, 1);
    }
    logs_.logar(QStringLiteral("Carregando Registros para Tabela de Destino: ") + nome + QStringLiteral(" Thread (") + th()
                + QLatin1Char(')'));
    const CamposTabelaConversao campos = LerCamposTabelaConversao(tabelaId, *vesk_);
    QString sqlOrigem = GetSQLOrigemTabela(tabelaId, *vesk_);

    // 4-7: counters, value mappings.
    if (c.progresso)
        c.progresso->setRegistrosProcessados(0);
    if (c.Timer1)
        c.Timer1->setEnabled(p_.ProgressBar);
    int gravados = 0, ignorados = 0, desdeCommit = 0, erros = 0, ocultos = 0;
    logs_.logar(QStringLiteral("Carregando Registros para Depara Tabela de Destino: ") + nome + QStringLiteral(" Thread (")
                + th() + QLatin1Char(')'));
    const DeparaTabela depara = CarregarDeparaTabela(tabelaId, p_.ConversaoId, *vesk_, logsRegistro(), p_.threadId);

    // 8: hooks before the table.
    if (!previaSemArquivo()) {
        executarGatilhos(tabelaId, kGatilhoOrigemAntes);
        if (firebirdOuInterbase(p_.TpBaseOrg))
            reabrir(origem_);
        executarGatilhos(tabelaId, kGatilhoDestinoAntes);
        if (firebirdOuInterbase(p_.TpBaseDest)) {
            reabrir(destino_);
            if (vesk_ != p_.veskAberta)
                reabrir(vesk_);
        }
        logs_.execucao(QString());
    }

    // 9-11: transactions, variables of the source SQL, the source opened.
    if (!previa())
        iniciarTransacoes();
    QString erroVariaveis;
    const QString tipoOrigem = origem_ ? origem_->tipoLiterais() : p_.TpBaseOrg;
    sqlOrigem = SubstituirVariaveisDefault(sqlOrigem, p_.ConversaoId, *vesk_, c.MemLogs, p_.threadId, true, erroVariaveis,
                                           a.regional,
                                           [tipoOrigem](const QString& v) { return LiteralTextoSQL(v, tipoOrigem); });
    logs_.acrescentarAgendamento(erroVariaveis);

    // 12-14: the count comes first, on the source connection, while nothing streams on it.
    logs_.logar(QStringLiteral("Aguarde Contando Registros Tabela (") + nome + QStringLiteral(")... Thread (") + th()
                + QLatin1Char(')'));
    if (p_.ProgressBar && c.progresso)
        c.progresso->setHoraInicioTabela(QTime::currentTime());
    qint64 total = 10;
    try {
        if (!origem_)
            throw DbQueryError(QStringLiteral("Base de origem não conectada."));
        abrirLeitura();
        consultaOrigem_ = std::make_unique<ConnectionQuery>(leitura_->layer(), leitura_);
        consultaOrigem_->setForwardOnly(true);
        consultaOrigem_->setSQL(sqlOrigem);
        if (!previa() && leitura_ != origem_)
            total = contarRegistros(sqlOrigem, nome);
        consultaOrigem_->open();
    } catch (const FimDaExecucao&) {
        throw;
    } catch (const std::exception& e) {
        logs_.logar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Origem: ") + QString::fromUtf8(e.what()));
        throw FimDaExecucao{};
    }
    if (!previa() && leitura_ == origem_) {
        try {
            total = contarRegistros(sqlOrigem, nome);
        } catch (const FimDaExecucao&) {
            throw;
        } catch (const std::exception& e) {
            logs_.logar(QStringLiteral("Erro ao Contar Registros: ") + QString::fromUtf8(e.what()));
            logs_.logar(QStringLiteral("Operação Abortada."));
            throw FimDaExecucao{};
        }
    }
    bool temRegistro = consultaOrigem_->next();

    // 15-16.
    if (p_.ProgressBar && c.GaugeExecCv) {
        c.GaugeExecCv->setMaxValue(static_cast<int>(total));
        c.GaugeExecCv->setProgress(1);
    }
    if (previa()) {
        logs_.execucao(QStringLiteral("Data/Hora Início Prévia Tabela: ") + nome + QLatin1Char(' ') + agora()
                       + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
    } else {
        const QString linhaTotal = QStringLiteral("Total de Registros a Serem Inseridos ") + QString::number(total)
            + QStringLiteral(" Tabela: ") + nome + QStringLiteral(" Thread (") + th() + QLatin1Char(')');
        logs_.execucao(QStringLiteral("Data/Hora Início Conversão Tabela: ") + nome + QLatin1Char(' ') + agora()
                       + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
        logs_.execucao(linhaTotal);
        logs_.agendamento(QStringLiteral("Data/Hora Inicio Conversão Tabela: ") + nome + QLatin1Char(' ') + agora()
                          + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
        logs_.agendamento(linhaTotal);
    }

    // 17: nothing to read.
    if (!previa() && total == 0) {
        if (p_.thread && p_.thread->pedidoParada()) {
            trDestino_.rollback();
            logs_.logar(QStringLiteral("Processo Abortado Conversão Tabela(") + nome + QStringLiteral(") Thread (") + th()
                        + QLatin1Char(')'));
            throw FimDaExecucao{};
        }
        fimTabela(nome, tabelaId, depara.limparVinculo == QLatin1String("S"), depara.ids, 0, 0, 0);
        return;
    }

    // 18-21: mode, clear, the table's record builder, the mode's line.
    limparTabela(nome, campos.modo, campos.condicaoLimpeza);
    LinhaOrigem linhaOrigem(*consultaOrigem_);
    AmbienteRegistros ar;
    ar.tabela = nome;
    ar.conversaoId = p_.ConversaoId;
    ar.threadId = p_.threadId;
    ar.tipoOrigem = p_.TpBaseOrg;
    ar.formatos = formatos_.get();
    ar.baseConhecimento = vesk_;
    ar.ui = &ambiente_.ui;
    ar.logs = logsRegistro();
    ar.script = script_.get();
    ar.depara = &depara;
    RegistrosTabela registros(campos, ar);
    logs_.execucao(QString());
    QString linhaModo;
    switch (campos.modo) {
    case 1:
    case 2: linhaModo = QStringLiteral("Inserindo Registros Tabela "); break;
    case 3: linhaModo = QStringLiteral("Inserindo/Atualizando Registros Tabela "); break;
    case 4: linhaModo = QStringLiteral("Atualizando Registros Tabela "); break;
    default: break;
    }
    if (!linhaModo.isEmpty()) {
        linhaModo += nome + QStringLiteral("(Base Destino) Thread (") + th() + QLatin1Char(')');
        logs_.execucao(linhaModo);
        logs_.agendamento(QString());
        logs_.agendamento(linhaModo);
    }

    // 22: the records.
    LoteRegistros lote(destino_, trDestino_);
    try {
        while (temRegistro) {
            const RegistroMontado r = registros.montar(linhaOrigem, gravados);
            if (p_.MostrarScript && r.tomado)
                logs_.execucao(r.comando);
            if (previa() || !r.tomado) {
                escreverArquivo(r.comando);
            } else {
                try {
                    lote.executar(r, linhaOrigem);
                } catch (const ErroExecucaoSQL& e) {
                    const QString mensagem = QString::fromUtf8(e.what());
                    const QString maiusculas = mensagem.toUpper();
                    const bool oculto = p_.IgnoreExceptions
                        && std::any_of(ignorar_.cbegin(), ignorar_.cend(),
                                       [&](const QString& entrada) { return maiusculas.contains(entrada); });
                    if (oculto) {
                        ++ocultos;
                    } else {
                        const QString texto = QStringLiteral("Erro Ao Executar Script: ") + QLatin1Char('\r') + r.comando
                            + QLatin1Char('\r') + QStringLiteral(" Erro(") + mensagem + QStringLiteral(") Thread (") + th()
                            + QLatin1Char(')');
                        logs_.logar(texto);
                        ++erros;
                        if (erros >= p_.NumMaxErros && p_.AbortScriptErros) {
                            trDestino_.rollback();
                            logs_.logar(QStringLiteral("Operação Abortada Thread (") + th() + QLatin1Char(')'));
                            throw FimDaExecucao{};
                        }
                    }
                }
            }
            if (r.tomado)
                ++gravados;
            else
                ++ignorados;
            ++desdeCommit;
            if (p_.thread && p_.thread->pedidoParada()) {
                trDestino_.rollback();
                logs_.logar(QStringLiteral("Processo Abortado Conversão Tabela(") + nome + QStringLiteral(") Thread (")
                            + th() + QLatin1Char(')'));
                throw FimDaExecucao{};
            }
            if (desdeCommit >= p_.CommitarCadaRegt && !previa()) {
                desdeCommit = 0;
                commitDestino();
                lote.confirmado();
                trDestino_.iniciar();
            }
            if (p_.ProgressBar && c.GaugeExecCv) {
                c.GaugeExecCv->setTexto(QStringLiteral("Processando Registro : ") + nome + QStringLiteral(" Registro: ")
                                        + QString::number(gravados) + QStringLiteral(" de ") + QString::number(total));
                c.GaugeExecCv->AddProgress(1);
            }
            if (previaSemArquivo() && p_.limitePrevia > 0 && gravados == p_.limitePrevia) {
                logs_.execucao(QString());
                logs_.execucao(QStringLiteral("Total de Script´s Geradas ") + QString::number(gravados)
                               + QStringLiteral(" Para Tabela ") + nome + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
                logs_.execucao(QStringLiteral("Total de Script´s Ignorados ") + QString::number(ignorados)
                               + QStringLiteral(" Para Tabela ") + nome + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
                logs_.execucao(QStringLiteral("Data/Hora Término Prévia Tabela: ") + nome + QLatin1Char(' ') + agoraFim()
                               + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
                throw FimDaExecucao{};
            }
            if (c.progresso)
                c.progresso->incrementarRegistrosProcessados();
            temRegistro = consultaOrigem_->next();
        }
    } catch (const FimDaExecucao&) {
        throw;
    } catch (const script::ScriptAbort&) {
        // A stop request seen inside field code.
        trDestino_.rollback();
        logs_.logar(QStringLiteral("Processo Abortado Conversão Tabela(") + nome + QStringLiteral(") Thread (") + th()
                    + QLatin1Char(')'));
        throw FimDaExecucao{};
    } catch (const std::exception& e) {
        logs_.execucao(QStringLiteral("Ocorreu o seguinte Erro na aplicação: Erro(") + QString::fromUtf8(e.what())
                       + QStringLiteral(") Thread (") + th() + QLatin1Char(')'));
        throw FimDaExecucao{};
    }
    consultaOrigem_.reset();
    fimTabela(nome, tabelaId, depara.limparVinculo == QLatin1String("S"), depara.ids, gravados, ignorados, ocultos);
}

void ExecucaoConversao::fimTabela(const QString& nome, int tabelaId, bool limparVinculo, const QString& idsVinculo,
                                  int gravados, int ignorados, int ocultos)
{
    const ControlesExecucao& c = p_.controles;
    // 1: commits.
    try {
        trDestino_.commit();
        trOrigem_.commit();
    } catch (const ErroExecucaoSQL& e) {
        logs_.logar(QStringLiteral("Ocorreu o seguinte Erro na aplicação: Erro(") + QString::fromUtf8(e.what()) + QStringLiteral(") Thread (")
                    + th() + QLatin1Char(')'));
        throw FimDaExecucao{};
    }
    // 2: totals.
    logs_.logar(QStringLiteral("Total de Script´s Geradas ") + QString::number(gravados) + QStringLiteral(" Para Tabela ")
                + nome + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
    logs_.logar(QStringLiteral("Total de Script´s Ignorados ") + QString::number(ignorados) + QStringLiteral(" Para Tabela ")
                + nome + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
    logs_.logar(QStringLiteral("Total de Exceções Geradas Ocultas ") + QString::number(ocultos)
                + QStringLiteral(" Para Tabela ") + nome + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
    logs_.logar(QStringLiteral("Data/Hora Término Conversão Tabela: ") + nome + QLatin1Char(' ') + agoraFim()
                + QStringLiteral(" Thread (") + th() + QLatin1Char(')'));
    // 3: hooks after the table, registry and end stamp.
    if (!previaSemArquivo()) {
        executarGatilhos(tabelaId, kGatilhoOrigemDepois);
        if (firebirdOuInterbase(p_.TpBaseDest))
            reabrir(destino_);
        executarGatilhos(tabelaId, kGatilhoDestinoDepois);
        registrarTabela(nome, kStatusTerminated);
        MarcarInicioFimTabela(ambienteScript(), *vesk_, tabelaId, 2);
    }
    // 4: value-mapping file links to clear.
    if (limparVinculo && !previa()) {
        logs_.execucao(QString());
        logs_.execucao(QStringLiteral("Removendo vinculo Depara Tabela ") + nome + QStringLiteral(" Thread (") + th()
                       + QLatin1Char(')'));
        // The ids come from the knowledge base; they still reach the statement as numbers only.
        QStringList ids;
        for (const QString& texto : idsVinculo.split(QLatin1Char(','))) {
            bool ok = false;
            const int id = texto.trimmed().toInt(&ok);
            if (ok)
                ids << QString::number(id);
        }
        if (!ids.isEmpty())
            ExecutarScriptSQL(ambienteScript(),
                              QStringLiteral("UPDATE VESK_FROMTO_SETTINGS FS SET FS.VESK_FROMTO_SETTINGS_PATHFILE = NULL "
                                             "WHERE FS.VESK_FROMTO_SETTINGS_ID IN (")
                                  + ids.join(QStringLiteral(", ")) + QStringLiteral(");"),
                              vesk_, {}, {}, false, false, p_.controles.MemLogs, QString(), nullptr, false, true);
    }
    // 5-6.
    const QString fim = QStringLiteral("TÉRMINO CONVERSÃO/MIGRAÇÃO TABELA(") + nome + QStringLiteral(") THREAD(") + th()
        + QLatin1Char(')');
    logs_.logar(QString());
    logs_.logar(fim);
    logs_.logar(QString());
    if (p_.ProgressBar && c.Timer1)
        c.Timer1->setEnabled(false);
}
