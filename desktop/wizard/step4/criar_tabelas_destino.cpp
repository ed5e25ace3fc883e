// "Criar &Tabelas" and "Copiar (DDL Create Table) ...": the selected source tables created
// in the target with their primary keys (each dropped first when its settings say so and
// the target lists it), or the same statements written into a "Scripts" window. The
// source structures are read on a clone of the source connection.
#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/ddl/create_table.h"
#include "dbaccess/ddl/create_table_settings.h"
#include "dbaccess/ddl/ddl_data_module.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_name_folding.h"
#include "dbaccess/dialect/target_table_statements.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/step4/ddl_destino.h"
#include "desktop/wizard/step4/ddl_destino_comum.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/step4/registro_ocorrencias.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "engine/run/table_conversion.h"

#include <QCoreApplication>

namespace {

const QString kSim = QStringLiteral("S");

// Whether the target list shows the table (the items' names, as the target kind takes names).
bool destinoListado(const ListaTabelasEtapa4* lista, const QString& nome, const QString& tipoDestino)
{
    for (const QString& listado : lista->nomes())
        if (MesmaTabelaNoDestino(listado, nome, tipoDestino))
            return true;
    return false;
}

// A clone of the source connection of the source kind's layer: the source structures are
// read there, apart from the wizard's own connection.
std::unique_ptr<DbConnection> clonarOrigem(TDMOstravelt& dm)
{
    DbConnection* origem = ConexaoDoLado(dm, TTypeConnection::tcOrigem);
    if (!origem)
        return nullptr;
    return origem->layer() == Layer::Zeos ? ClonarConexaoZeos(*origem) : ClonarConexao(*origem, 40);
}

class CriacaoTabelas {
public:
    CriacaoTabelas(TfrmFrameGetSetSelTablesConv& frame, ModoDDL modo)
        : frame_(frame), dm_(frame.modulo()), modo_(modo), contexto_(dm_.contexto().snapshot()),
          ambiente_(AmbienteDoModulo(dm_)), ambienteCreate_(AmbienteCreateTableDoModulo(dm_)),
          configuracao_(LeitorConfiguracaoBase(dm_.SQLConectionBaseOstravelt(), dm_.ui())),
          destino_(ConexaoDoLado(dm_, TTypeConnection::tcDestino))
    {
    }

    void executar()
    {
        RegistroOcorrencias log(frame_, modo_ == ModoDDL::Executar ? kCaptionOcorrencias : kCaptionScripts,
                                {QString(), kProcessoFinalizado});
        std::unique_ptr<DbConnection> origem = clonarOrigem(dm_);
        const QStringList linhas = frame_.lstBoxTablesOrigem()->nomes();
        QList<int> selecionados;
        for (QListWidgetItem* item : frame_.lstBoxTablesOrigem()->selectedItems())
            selecionados << frame_.lstBoxTablesOrigem()->row(item);
        int desdeLiberacao = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            if (selecionados.contains(i)) {
                const QString nome = linhas[i].trimmed();
                if (!nome.isEmpty() && !criarTabela(nome, origem.get(), log))
                    return;
            }
            if (++desdeLiberacao == 41) {
                LiberarMemoria();
                desdeLiberacao = 0;
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

private:
    // False when the target kind has no CREATE TABLE form: the whole command ends.
    bool criarTabela(const QString& nome, DbConnection* origem, RegistroOcorrencias& log)
    {
        const QString tipoOrigem = contexto_.TipoBaseOrigem;
        const QString tipoDestino = contexto_.TipoBaseDestino;
        DbConnection& kb = dm_.SQLConectionBaseOstravelt();
        const int projeto = contexto_.ConversaoAtualId;
        const QString schemaOrigem = GetNomeTabelaSchema(tipoOrigem, nome, 1, configuracao_).trimmed();
        const QString descricao = QStringLiteral("Tabela: ") + nome;

        // The statement is built before anything is dropped: a table that cannot be made
        // again (no field read from its source) keeps the target table it has.
        const bool zeos = origem && origem->layer() == Layer::Zeos;
        QString create;
        MontarCreateTable(tipoOrigem, tipoDestino, nome, nome, kb, zeos ? nullptr : origem, CreateTableConfigurada, &log,
                          zeos ? origem : nullptr, schemaOrigem, QString(), create, ambienteCreate_);
        if (create.trimmed().isEmpty()) {
            if (TemFormaCreateTable(tipoDestino)) {
                log.adicionar(QString());
                return true;   // refused and reported by MontarCreateTable: the next table
            }
            log.adicionar(QStringLiteral("Rotina Indisponivel para Base de Origem (") + tipoOrigem
                          + QStringLiteral(") para o Destino (") + tipoDestino + QLatin1Char(')'));
            return false;
        }

        if (GetConfigTabela(projeto, 1, nome, kb) == kSim) {
            // The table the CREATE would collide with is the one listed under the name it
            // writes: a reserved word such as order is "order" there, never ORDER.
            const QString derivado = NomeTabelaDestinoDerivado(tipoOrigem, tipoDestino, nome, configuracao_);
            const QString escrito = NomeTabelaCreateTable(tipoOrigem, tipoDestino, nome, configuracao_);
            if (destinoListado(frame_.lstBoxTablesDest(), escrito, tipoDestino))
                rodarOuExibir(GetSQLDropTable(QString(), tipoDestino, derivado, SemPrefixoTabelas(configuracao_)),
                              descricao, log, AcaoComandoSQL::Remover);
        }
        rodarOuExibir(create, descricao, log, AcaoComandoSQL::Criar);

        if (GetConfigTabela(projeto, 2, nome, kb) == kSim && !IsKind(tipoDestino, DatabaseKind::SQLite) && origem) {
            // A MySQL source whose driver version was never set reads its key as version 5 does.
            const QString versao =
                contexto_.DriverVersaoOrigem.isEmpty() ? QStringLiteral("5") : contexto_.DriverVersaoOrigem;
            const QString chave =
                GetSQLAddChavePrimaria(tipoOrigem, tipoDestino, nome, schemaOrigem, *origem, versao, configuracao_);
            if (chave.left(5) == QLatin1String("Erro:"))
                log.exibir(chave);
            else if (!chave.trimmed().isEmpty())
                rodarOuExibir(chave, QStringLiteral("Chave Primária Tabela: ") + nome, log, AcaoComandoSQL::Criar);
        }
        return true;
    }

    void rodarOuExibir(const QString& comando, const QString& descricao, RegistroOcorrencias& log, AcaoComandoSQL acao)
    {
        if (modo_ == ModoDDL::Exibir) {
            log.exibir(comando);
            return;
        }
        ExecutarComandoDestino(ambiente_, destino_, comando, log, descricao, acao);
        log.adicionar(QString());
    }

    TfrmFrameGetSetSelTablesConv& frame_;
    TDMOstravelt& dm_;
    const ModoDDL modo_;
    const ContextoExecucao contexto_;
    const AmbienteScriptSQL ambiente_;
    const AmbienteCreateTable ambienteCreate_;
    const LeitorConfiguracao configuracao_;
    DbConnection* destino_;
};

}  // namespace

void CriarTabelasDestino(TfrmFrameGetSetSelTablesConv& frame, ModoDDL modo)
{
    if (frame.exigirTabelaFocada(frame.lstBoxTablesOrigem(),
                                 QStringLiteral("Selecione uma Tabela para ser Criada. Selecione em (Tabelas Base de "
                                                "Origem)."))
            .isEmpty())
        return;
    struct Atualizar {
        TfrmFrameGetSetSelTablesConv& frame;
        bool ativo;
        ~Atualizar()
        {
            // The tables just created join the target list, however the command ended.
            if (ativo)
                runGuarded(frame.ui(), [this] { frame.btnAtualizar1Click(); });
        }
    } atualizar{frame, modo == ModoDDL::Executar};
    CriacaoTabelas(frame, modo).executar();
}
