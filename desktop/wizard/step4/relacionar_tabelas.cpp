#include "desktop/wizard/step4/relacionar_tabelas.h"

#include "common/config/settings_store.h"
#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_dataset.h"
#include "common/repository/project_repository_query.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/variables.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/connection/connection_clone.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/target_identifiers.h"
#include "dbaccess/dialect/target_name_folding.h"
#include "dbaccess/repository/project_repository_field_mapping.h"
#include "dbaccess/script/script_runner.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/step4/listas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/project/tfrm_aux_ocorrencia.h"
#include "engine/run/table_conversion.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlQuery>

namespace {

const QChar kPonto = QLatin1Char('.');

bool origemComSchema(const QString& tipoOrigem)
{
    return IsKind(tipoOrigem, DatabaseKind::SQLServer) || IsKind(tipoOrigem, DatabaseKind::PostgreSQL)
           || IsKind(tipoOrigem, DatabaseKind::Oracle) || TipoSybase(tipoOrigem);
}

bool listadoEntreAspas(const QString& item)
{
    return item.contains(QLatin1Char('"')) || item.contains(QLatin1Char('`')) || item.contains(QLatin1Char('['));
}

// The source item that names `nome`: its listed text, or the name its kind's catalogue
// holds for it (without the quotes the list adds), equal to `nome` letter for letter
// first, else letter case ignored; empty when none. Between twins that differ in case
// alone, the one spelt as asked wins.
QString localizarOrigem(const QString& nome, const QStringList& itensOrigem, const QString& tipoOrigem)
{
    const QString procurado = nome.trimmed();
    for (const Qt::CaseSensitivity caixa : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (const QString& item : itensOrigem) {
            const QString t = item.trimmed();
            if (t.compare(procurado, caixa) == 0
                || (listadoEntreAspas(t) && NomeTabelaNoCatalogo(t, tipoOrigem).compare(procurado, caixa) == 0))
                return t;
        }
    return {};
}

void processarEventos() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

QStringList PrefixosSchemaOrigem(const QStringList& itensOrigem, const QString& tipoOrigem)
{
    QStringList prefixos;
    if (!origemComSchema(tipoOrigem))
        return prefixos;
    for (const QString& item : itensOrigem) {
        const QString t = item.trimmed();
        const qsizetype ponto = t.indexOf(kPonto);
        const QString prefixo = ponto < 0 ? QString() : t.left(ponto + 1);
        if (!prefixos.contains(prefixo))
            prefixos << prefixo;
    }
    return prefixos;
}

std::optional<CorrespondenciaTabela> CorresponderTabela(const QString& nomeDestino, const QStringList& itensOrigem,
                                                        const QStringList& prefixos, const QString& tipoOrigem,
                                                        const QString& tipoDestino,
                                                        const LeitorConfiguracao& configuracao)
{
    const QString item = nomeDestino.trimmed();
    QString nome = item;
    QString origem = localizarOrigem(nome, itensOrigem, tipoOrigem);
    const bool destinoMaiusculo = IsKind(tipoDestino, DatabaseKind::PostgreSQL) || IsKind(tipoDestino, DatabaseKind::Oracle);
    const bool destinoComSchema = IsKind(tipoDestino, DatabaseKind::SQLServer) || destinoMaiusculo;
    if (origem.isEmpty()) {
        // The target's schema goes; PostgreSQL and Oracle targets compare in upper case.
        // A listed name in quotes is looked up by what is inside them: on the other kinds
        // that is the name as the catalogue holds it ("order" is the table order).
        if (IsKind(tipoDestino, DatabaseKind::SQLServer))
            nome = NomeSemAspas(ParteAposPonto(nome));
        else if (destinoMaiusculo)
            nome = NomeSemAspas(ParteAposPonto(nome)).toUpper();
        else
            nome = NomeTabelaNoCatalogo(item, tipoDestino);
        origem = localizarOrigem(nome, itensOrigem, tipoOrigem);
        if (origem.isEmpty() && origemComSchema(tipoOrigem))
            for (const QString& prefixo : prefixos) {
                origem = localizarOrigem(prefixo + nome, itensOrigem, tipoOrigem);
                if (!origem.isEmpty())
                    break;
            }
    }
    if (origem.isEmpty())
        return std::nullopt;
    // Found by the name inside the listing's quotes: the link names the listed table
    // exactly as listed, so that a run writes to that table and not to a case twin.
    if (!destinoComSchema && nome != item)
        return CorrespondenciaTabela{origem, item};

    // The target's schema: the one the listed target name carries, else the kind's
    // setting; none for kinds without schemas and between two SQL Server databases.
    QString schema;
    if (!(IsKind(tipoOrigem, DatabaseKind::SQLServer) && IsKind(tipoDestino, DatabaseKind::SQLServer))) {
        schema = GetNomeTabelaSchema(tipoDestino, item, 1, configuracao).trimmed();
        if (!schema.isEmpty() && !schema.contains(kPonto))
            schema += kPonto;
    }
    // A PostgreSQL source's schema is not carried over into a target of another kind.
    const bool destinoProprioSchema = IsKind(tipoDestino, DatabaseKind::SQLServer) || destinoMaiusculo
                                      || IsKind(tipoDestino, DatabaseKind::Firebird)
                                      || IsKind(tipoDestino, DatabaseKind::MySQL)
                                      || IsKind(tipoDestino, DatabaseKind::Interbase);
    if (IsKind(tipoOrigem, DatabaseKind::PostgreSQL) && !destinoProprioSchema && nome.contains(kPonto))
        nome = GetNomeTabelaSchema(tipoOrigem, nome, 2, configuracao);
    // A name that already carries the schema keeps it once.
    if (!schema.isEmpty() && nome.startsWith(schema, Qt::CaseInsensitive))
        schema.clear();
    // The upper-cased name must still name the listed table: a table the target keeps in
    // mixed case (listed in quotes) is linked under the name its catalogue lists.
    if (nome != item && !MesmaTabelaNoDestino(schema + nome, item, tipoDestino))
        return CorrespondenciaTabela{origem, item};
    return CorrespondenciaTabela{origem, schema + nome};
}

namespace {

// The phases of one run of the command, over the frame's lists and the wizard's connections.
class RelacaoTabelas {
public:
    RelacaoTabelas(TfrmFrameGetSetSelTablesConv& frame)
        : frame_(frame), dm_(frame.modulo()), ui_(frame.ui()), contexto_(dm_.contexto().snapshot()),
          ambiente_(AmbienteDoModulo(dm_))
    {
    }

    // True when the user let the existing links go (or there were none).
    bool removerLigacoesExistentes()
    {
        if (frame_.cdsConvTabelas().quantidade() == 0)
            return true;
        if (!ui_.perguntar(QStringLiteral("Atenção Existem Tabelas Relacionadas. Ao prosseguir o Sistema irá Remove-las. "
                                          "Deseja Continuar?")))
            return false;
        ExecutarScriptSQL(ambiente_, QStringLiteral("DELETE FROM VESK_CONVERSAO_TABELAS P WHERE P.VESK_CONVERSAO_ID = ?"),
                          &dm_.SQLConectionBaseOstravelt(), {QStringLiteral("ftInteger")}, {contexto_.ConversaoAtualId},
                          false, false, nullptr, QString(), nullptr, false, true);
        frame_.reabrirLigacoes();
        return true;
    }

    void abrirOcorrencias()
    {
        janela_ = frame_.novaOcorrencia(kCaptionOcorrencias);
        escrever(QStringLiteral("Aguarde Processando Data Pump..."));
    }

    void faseTabelas()
    {
        const QStringList origens = frame_.lstBoxTablesOrigem()->nomes();
        const QStringList prefixos = PrefixosSchemaOrigem(origens, contexto_.TipoBaseOrigem);
        processarEventos();
        const LeitorConfiguracao configuracao = LeitorConfiguracaoBase(dm_.SQLConectionBaseOstravelt(), ui_);
        int ordem = 1;
        for (const QString& listado : frame_.lstBoxTablesDest()->nomes()) {
            const QString nome = listado.trimmed();
            try {
                const std::optional<CorrespondenciaTabela> c =
                    CorresponderTabela(nome, origens, prefixos, contexto_.TipoBaseOrigem, contexto_.TipoBaseDestino,
                                       configuracao);
                if (c && !c->origem.isEmpty()) {
                    const bool ok = ExecutarScriptSQL(
                        ambiente_,
                        QStringLiteral("INSERT INTO VESK_CONVERSAO_TABELAS (VESK_CONVERSAO_ID, VESK_CONVERSAO_TABELA_DESTINO, "
                                       "VESK_CONVERSAO_TABELA_ORIGEM, VESK_CONVERSAO_VERIFICADO, VESK_CONVERSAO_ORDEM, "
                                       "VESK_CONVERSAO_DATA_FINCV, VESK_CONVERSAO_TP_EXEC) "
                                       "VALUES (?, ?, ?, 'N', ?, CAST('NOW' AS TIMESTAMP), 1)"),
                        &dm_.SQLConectionBaseOstravelt(),
                        {QStringLiteral("ftInteger"), QStringLiteral("ftString"), QStringLiteral("ftMemo"),
                         QStringLiteral("ftInteger")},
                        {contexto_.ConversaoAtualId, c->destino, c->origem, ordem}, false, false, nullptr, QString(),
                        nullptr, false, true);
                    if (ok) {
                        ++ordem;
                        escrever(QStringLiteral("Relacionando Tabela (") + nome + QStringLiteral(")..."));
                    }
                }
                escrever(QStringLiteral("Analisando Tabela (") + nome + QStringLiteral(")..."));
                processarEventos();
            } catch (const std::exception& e) {
                RegistrarErroDescartado("RelacionarTabelasDataPump", e);
                escrever(QStringLiteral("Erro ao Relacionar Tabela (") + nome + QStringLiteral(")..."));
                return;
            }
        }
    }

    void faseCampos()
    {
        escrever(QString());
        escrever(QStringLiteral("Inicio Processo Relacionar Campos..."));
        std::unique_ptr<DbConnection> destino = clonar(TTypeConnection::tcDestino);
        std::unique_ptr<DbConnection> origem = clonar(TTypeConnection::tcOrigem);
        DbConnection& kb = dm_.SQLConectionBaseOstravelt();
        AmbienteCatalogo catalogo(ui_);
        catalogo.configuracao = LeitorConfiguracaoBase(kb, ui_);
        const int conversao = contexto_.ConversaoAtualId;
        catalogo.substituirVariaveis = [conversao, &kb](const QString& texto) {
            return SubstituirVariaveis(texto, conversao, kb);
        };
        auto camada = [](const std::unique_ptr<DbConnection>& c, bool zeos) {
            return c && (c->layer() == Layer::Zeos) == zeos ? c.get() : nullptr;
        };
        QSqlQuery q = ExecutarNaBase(kb,
                                     QStringLiteral("SELECT FT.VESK_CONVERSAO_TABELAS_ID, FT.VESK_CONVERSAO_TABELA_DESTINO, "
                                                    "FT.VESK_CONVERSAO_TABELA_ORIGEM\n"
                                                    "FROM VESK_CONVERSAO_TABELAS FT\n"
                                                    "WHERE FT.VESK_CONVERSAO_ID = ?\n"
                                                    "ORDER BY FT.VESK_CONVERSAO_ORDEM"),
                                     {conversao});
        struct Ligacao {
            int id;
            QString destino, origem;
        };
        QList<Ligacao> ligacoes;
        while (ProximoRegistro(q))
            ligacoes << Ligacao{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
        q = QSqlQuery();
        int desdeLiberacao = 0;
        for (const Ligacao& l : ligacoes) {
            escrever(QStringLiteral("Relacionando Campos Tabela (") + l.destino + QStringLiteral(")..."));
            processarEventos();
            try {
                AtualizarCamposConversao(l.id, l.destino, l.origem, contexto_.TipoBaseDestino, contexto_.TipoBaseOrigem,
                                         false, camada(origem, false), camada(destino, false), kb, false, true,
                                         camada(origem, true), camada(destino, true), catalogo,
                                         contexto_.DriverVersaoOrigem.isEmpty() ? QStringLiteral("5")
                                                                                : contexto_.DriverVersaoOrigem);
                if (++desdeLiberacao == 101) {
                    LiberarMemoria();
                    desdeLiberacao = 0;
                }
            } catch (const std::exception& e) {
                RegistrarErroDescartado("RelacionarTabelasDataPump: campos", e);
                escrever(QStringLiteral("Erro ao Relacionar Campos Tabela (") + l.destino + QStringLiteral(")..."));
            }
        }
    }

    void terminar()
    {
        if (!janela_)
            return;
        escrever(QString());
        escrever(kProcessoFinalizado);
        // The window stays for reading: shown again as a modal one.
        janela_->hide();
        janela_->open();
    }

private:
    void escrever(const QString& linha)
    {
        if (janela_)
            janela_->adicionar(linha);
    }

    // A clone of the side's wizard connection (the kind's layer); none for a kind without one.
    std::unique_ptr<DbConnection> clonar(TTypeConnection lado)
    {
        DbConnection* conexao = ConexaoDoLado(dm_, lado);
        if (!conexao || !conexao->connected())
            return nullptr;
        if (conexao->layer() == Layer::Zeos)
            return ClonarConexaoZeos(*conexao);
        const bool destino = lado == TTypeConnection::tcDestino;
        return ClonarConexao(*conexao, destino ? (conexao->layer() == Layer::Ado ? 39 : 38) : 41);
    }

    TfrmFrameGetSetSelTablesConv& frame_;
    TDMOstravelt& dm_;
    UiHooks& ui_;
    const ContextoExecucao contexto_;
    const AmbienteScriptSQL ambiente_;
    QPointer<TfrmAuxOcorrencia> janela_;
};

}  // namespace

void RelacionarTabelasDataPump(TfrmFrameGetSetSelTablesConv& frame)
{
    frame.TravarBtn(false);
    RelacaoTabelas relacao(frame);
    struct Fim {
        TfrmFrameGetSetSelTablesConv& frame;
        RelacaoTabelas& relacao;
        ~Fim()
        {
            // However the command ends: the window (when it was opened), the links, the buttons.
            relacao.terminar();
            runGuarded(frame.ui(), [this] {
                frame.reabrirLigacoes();
                frame.atualizarTabelasSelecionadas();
            });
            frame.TravarBtn(true);
        }
    } fim{frame, relacao};
    frame.btnAtualizar1Click();
    if (!relacao.removerLigacoesExistentes())
        return;
    relacao.abrirOcorrencias();
    relacao.faseTabelas();
    relacao.faseCampos();
}
