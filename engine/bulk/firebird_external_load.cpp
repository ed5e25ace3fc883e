/*
 * Loads a Firebird target's work files into its table. The table's external table is created from
 * the script the file step wrote, and its rows are copied into the target with one INSERT ...
 * SELECT built from the field mapping. The rows kept in the loose-rows file are then inserted one
 * by one with bound values, and the external table is dropped. camposDaCopia feeds both the copy
 * statement and the loose-row insert, and every step commits on the caller's transaction in a
 * fixed order. Once both work files are found, every outcome deletes all three, and a failure ends
 * in a silent cancellation after its log lines.
 */
#include "engine/bulk/firebird_external_load.h"

#include "common/config/support_contacts.h"
#include "common/errors/ostravelt_error.h"
#include "common/ui/silent_cancel.h"
#include "dbaccess/catalog/catalog_firebird_table.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/dialect/field_types.h"
#include "dbaccess/dialect/target_identifiers.h"
#include "engine/bulk/bulk_table.h"
#include "engine/bulk/firebird_external_file.h"
#include "engine/bulk/firebird_external_names.h"
#include "engine/record/record_values.h"
#include "engine/record/target_columns.h"
#include "engine/record/value_literals.h"
#include "engine/run/run_connections.h"
#include "engine/run/run_logs.h"

#include <QFile>
#include <vector>

namespace {

QString expressaoCopia(const QString& coluna, TFieldType tipoDestino)
{
    // Each expression tests for the null marker first, so the marker becomes NULL before the value
    // is read. The column name arrives already quoted where Firebird needs it.
    const QString nulo = QStringLiteral("CASE WHEN ") + coluna + QStringLiteral(" = '¨' THEN NULL ");
    if (tipoDestino == TFieldType::ftBoolean) {
        const QString valor = QStringLiteral("UPPER(TRIM(") + coluna + QStringLiteral("))");
        // A Boolean column reads the padded letter: "s" written in a width of 3 as "s  " becomes
        // "S" after UPPER(TRIM()) and is TRUE. Any text outside both lists is left to Firebird's
        // CAST to BOOLEAN.
        return nulo + QStringLiteral("WHEN ") + valor + QStringLiteral(" IN ('T', '1', 'S', 'Y') THEN TRUE WHEN ") + valor
            + QStringLiteral(" IN ('F', '0', 'N') THEN FALSE ELSE CAST(TRIM(") + coluna + QStringLiteral(") AS BOOLEAN) END");
    }
    // Other types drop only the trailing blanks that pad a value to its column: "ab" in a width of
    // 5 is written "ab   " and read back as "ab". Firebird then converts the text to the target
    // column's type.
    return nulo + QStringLiteral("ELSE TRIM(TRAILING FROM ") + coluna + QStringLiteral(") END");
}

// Runs a statement that writes no rows (the work table's CREATE and DROP): the driver
// has no row count for those and warns when asked for one.
void executar(DbConnection* conexao, const QString& sql)
{
    ConnectionQuery q(Layer::DbExpress, conexao);
    q.setSQL(sql);
    q.exec();
}

// Runs the copy; returns the rows it wrote.
int executarContando(DbConnection* conexao, const QString& sql)
{
    ConnectionQuery q(Layer::DbExpress, conexao);
    q.setSQL(sql);
    q.exec();
    // A negative count, reported when the driver has none, counts as zero.
    return qMax(0, q.numRowsAffected());
}

// Commits and begins the next transaction.
void confirmar(TransacaoConexao& transacao)
{
    // The CREATE or DROP is committed before the next statement runs, and a new transaction is
    // begun at once so the load always has one open.
    transacao.commit();
    transacao.iniciar();
}

}  // namespace

namespace {

// A mapped field that takes part in the copy: its target column, its external column and
// its target type.
struct CampoCopia {
    QString destino;   // as the statements write it
    QString externa;   // unquoted external column name
    TFieldType tipo = TFieldType::ftUnknown;
};

std::vector<CampoCopia> camposDaCopia(const TabelaBulk& t)
{
    std::vector<CampoCopia> campos;
    // The mapping's fields, in its order; the type is the target type the mapping names.
    for (const CampoConversao& c : LerCamposTabelaConversao(t.tabelaId, *t.vesk).campos) {
        if (c.origem.isEmpty())
            continue;   // a field without a source column has none in the file
        // The external column name is derived from the source field as the file step names it and
        // kept unquoted here; the target name is quoted where Firebird needs it.
        campos.push_back({NomeColunaFirebird(c.destino), NomesColunasExternas({c.origem}).first(),
                          GetFieldDataType(c.tipoNome, *t.ui)});
    }
    return campos;
}

// The rows the file could not carry, inserted with bound values after the copy. A row
// the target refuses is logged as a record error; the others go on. Returns the rows
// inserted.
int inserirAvulsos(const TabelaBulk& t, const std::vector<CampoCopia>& campos)
{
    LeitorRegistrosAvulsos leitor;
    // A loose-rows file that is missing or cannot be read inserts nothing and returns 0.
    if (!leitor.abrir(ArquivoRegistrosAvulsos(t.configuracao->pastaMapeada, t.arquivo)))
        return 0;
    const ColunasDestino colunas(*t.destino, t.nome);
    QStringList destinos, marcas;
    std::vector<int> indices;
    for (const CampoCopia& c : campos) {
        // A mapped field whose external column is not in the file's header is left out of the
        // INSERT. indices keeps where each kept column sits in a row of the file.
        const qsizetype i = leitor.colunas().indexOf(c.externa);
        if (i < 0)
            continue;
        destinos << c.destino;
        marcas << QStringLiteral("?");
        indices.push_back(int(i));
    }
    // For two kept fields this gives "INSERT INTO <table>(NOME, VALOR) VALUES (?, ?)", with the
    // target named exactly as the table list shows it.
    const QString sql = QStringLiteral("INSERT INTO ") + NomeListadoExato(t.nome, t.tipoDestino) + QLatin1Char('(')
        + destinos.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", "))
        + QLatin1Char(')');
    int numero = 0;
    int inseridos = 0;
    QVariantList valores;
    while (leitor.proximo(numero, valores)) {
        ConnectionQuery q(Layer::DbExpress, t.destino);
        q.setSQL(sql);
        try {
            for (size_t k = 0; k < indices.size(); ++k) {
                const CampoCopia& c = campos[k];
                QVariant v = valores.value(indices[k]);
                const TFieldDef* coluna = colunas.coluna(c.destino);
                // A Boolean target gets the value read as a Boolean when LerBooleano can read it.
                // Otherwise the value is bound as it came, and ValorParaColuna deals with it.
                if (coluna && coluna->DataType == TFieldType::ftBoolean && !v.isNull())
                    if (const auto b = LerBooleano(v))
                        v = *b;
                q.addBindValue(ValorParaColuna(v, coluna, t.tipoDestino, c.externa));
            }
            q.exec();
            ++inseridos;
        } catch (const std::exception& e) {
            t.logs->logar(QStringLiteral("Registro (") + QString::number(numero) + QLatin1Char(')'));
            t.logs->logar(QStringLiteral("Mensagem de Erro: ") + TextoErro(e));
            t.contarErro();
        }
    }
    return inseridos;
}

}  // namespace

QStringList ConselhoAcessoArquivoExterno(const QString& pastaServidor)
{
    // Four lines: where firebird.conf lives, the ExternalFileAccess line with the server-side work
    // folder filled in, why that folder, and where its two paths are set.
    return {QStringLiteral("Para corrigir o erro apresentado acima, deverá abrir o Arquivo Firebird.conf Localizado na "
                           "Pasta de Instalação do Firebird"),
            QStringLiteral("e Deverá Informar o seguinte parametro [ExternalFileAccess = Restrict ") + pastaServidor
                + QStringLiteral("] Remova o #. Após Reinicie o Serviço do Firebird."),
            QStringLiteral("A pasta acima é a pasta de trabalho do Bulk Insert como o servidor Firebird a vê; somente "
                           "nela o servidor poderá ler e gravar arquivos de tabelas externas."),
            QStringLiteral("Os caminhos da pasta de trabalho (Caminho Físico, como o servidor a vê, e Caminho Mapeado, "
                           "como esta máquina a grava) são informados em Ferramentas > Opções > Firebird.")};
}

QString ComandoCopiaExterna(const TabelaBulk& t)
{
    // Each field gives one target column and one SELECT expression at the same position, so the
    // two lists line up column by column.
    QStringList destinos, expressoes;
    for (const CampoCopia& c : camposDaCopia(t)) {
        destinos << c.destino;
        expressoes << expressaoCopia(NomeColunaFirebird(c.externa), c.tipo);
    }
    // Example: "INSERT INTO <table>(NOME) SELECT CASE WHEN NOME = ... THEN NULL ELSE TRIM(TRAILING
    // FROM NOME) END FROM OSTRAVELT$...".
    return QStringLiteral("INSERT INTO ") + NomeListadoExato(t.nome, t.tipoDestino) + QLatin1Char('(')
        + destinos.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") + expressoes.join(QStringLiteral(", "))
        + QStringLiteral(" FROM ") + NomeTabelaExterna(t.nome, t.tipoDestino);
}

void CarregarExternalTableFB(const TabelaBulk& t, TransacaoConexao& transacao)
{
    LogsConversao& logs = *t.logs;
    const QString th = t.th();
    const QString dados = ArquivoDadosExterno(t.configuracao->pastaMapeada, t.arquivo);
    const QString script = ArquivoScriptExterno(t.configuracao->pastaMapeada, t.arquivo);
    const int ponto = t.nome.indexOf(QLatin1Char('.'));
    // exibido drops what comes before the first dot: "SCH.CLIENTES" is shown as "CLIENTES".
    const QString exibido = ponto >= 0 ? t.nome.mid(ponto + 1) : t.nome;
    // The table's own work table (firebird_external_names.h): one found there was left by a
    // run of this table that never ended.
    const QString externa = NomeTabelaExterna(t.nome, t.tipoDestino);
    // Deletes all three work files. It runs on every outcome once the files are found, so a later
    // run never reads this run's leftovers.
    auto apagarArquivos = [&] {
        QFile::remove(dados);
        QFile::remove(script);
        QFile::remove(ArquivoRegistrosAvulsos(t.configuracao->pastaMapeada, t.arquivo));
    };

    // The data file and its script must both exist before anything touches the database. A missing
    // one is logged, and the load returns without a transaction, an error or any file deleted.
    for (const QString& arquivo : {dados, script})
        if (!QFile::exists(arquivo)) {
            logs.logar(QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" não encontrado ! Thread(") + th + QLatin1Char(')'));
            return;
        }
    try {
        transacao.iniciar();
        // The target is looked up by the name the catalogue holds, so a quoted mixed-case table is
        // found as it is stored.
        if (!ExisteTabelaFirebird(*t.destino, NomeNoCatalogo(t.nome, t.tipoDestino))) {
            logs.logar(QStringLiteral("Tabela ") + exibido + QStringLiteral(" Não Encontrada! Thread(") + th + QLatin1Char(')'));
            throw CancelamentoSilencioso();
        }
        // A work table left behind is dropped and committed first, because the CREATE below uses
        // the same name.
        if (ExisteTabelaFirebird(*t.destino, externa)) {
            logs.logar(QStringLiteral("Excluindo a tabela temporária T") + exibido + QStringLiteral("... Thread(") + th
                       + QLatin1Char(')'));
            executar(t.destino, QStringLiteral("DROP TABLE ") + externa + QLatin1Char(';'));
            confirmar(transacao);
        }
        const QString copia = ComandoCopiaExterna(t);
        QFile arquivoScript(script);
        if (!arquivoScript.open(QIODevice::ReadOnly))
            throw std::runtime_error(arquivoScript.errorString().toStdString());
        // The script is read as UTF-8 and run as it is: the CREATE TABLE ... EXTERNAL FILE
        // statement the file step wrote.
        const QString criacao = QString::fromUtf8(arquivoScript.readAll());
        logs.logar(QStringLiteral("Criando a Tabela Temporária T") + t.nome + QStringLiteral("... Thread(") + th + QLatin1Char(')'));
        executar(t.destino, criacao);
        // The CREATE is committed before the copy reads from the external table.
        confirmar(transacao);
        logs.logar(QStringLiteral("Inserindo Registros Tabela ") + t.nome + QStringLiteral("... Thread(") + th + QLatin1Char(')'));
        const int copiados = executarContando(t.destino, copia);
        // The loose rows go in the same transaction as the copy, so the single commit below keeps
        // both or neither.
        const int avulsos = inserirAvulsos(t, camposDaCopia(t));
        transacao.commit();
        // Rows are counted only after the commit has succeeded.
        t.contarGravados(copiados + avulsos);
        // The attachment keeps the external table in use until it is closed.
        ReabrirConexao(t.destino);
        transacao.iniciar();
        logs.logar(QStringLiteral("Excluindo a Tabela Temporária T") + t.nome + QStringLiteral("... Thread(") + th
                   + QLatin1Char(')'));
        // The drop runs in a fresh transaction on the new attachment and is committed on its own.
        executar(t.destino, QStringLiteral("DROP TABLE ") + externa);
        transacao.commit();
    } catch (const CancelamentoSilencioso&) {
        // The target table is missing: its line said so, and no work table was made.
        transacao.rollback();
        // The files are deleted too, and the cancellation is passed on so that the run ends.
        apagarArquivos();
        throw;
    } catch (const std::exception& e) {
        const QString mensagem = TextoErro(e);
        const QString contato = QStringLiteral("Duvidas entre em contato com (") + QLatin1String(kEmailSuporte) + QLatin1Char(')');
        logs.logar(QStringLiteral("Erro ao Processar a Tabela Temporária T") + t.nome + QStringLiteral(":\r\n") + mensagem
                   + QStringLiteral(" Thread(") + th + QLatin1Char(')'));
        logs.logar(QString());
        // Any message that mentions EXTERNAL, in any letter case, is taken as the server refusing
        // external files and gets the firebird.conf advice. Every other message gets the general
        // list of causes.
        if (mensagem.toUpper().contains(QLatin1String("EXTERNAL"))) {
            // The server is let read external files in the work folder alone: "Full" would let
            // whoever logs in read and write any file its account reaches.
            for (const QString& linha : ConselhoAcessoArquivoExterno(t.configuracao->pastaFisicaDoTipo))
                logs.logar(linha);
        } else {
            logs.logar(QStringLiteral("Possíveis Causas..."));
            logs.logar(QStringLiteral("1 - Verifique no menu Ferramentas/Opções os Caminhos de geração dos arquivos."));
            logs.logar(QStringLiteral("     OBS: Para o Firebird é Necessário informar o Caminho Físico. Pois o Firebird não "
                                      "reconhece mapeamentos ou mesmo subst."));
            logs.logar(QStringLiteral("2 - Verifique nos Campos de seu SQL de Origem ou Tabela se a mesma possui caracteres "
                                      "especiais. Caso haja é necessário remove-los."));
            logs.logar(QStringLiteral("3 - Caso Retorne erro de Duplicidade verifique na quarta etapa se a tabela esta marcada "
                                      "com a opção \"1 - Limpar dados Tabela Destino\"."));
        }
        logs.logar(contato);
        // The failed statement may still hold the external table: a new attachment drops it.
        transacao.rollback();
        // Cleanup is guarded on its own, so a failure here is recorded as discarded and the load's
        // own error still ends the run below.
        try {
            ReabrirConexao(t.destino);
            if (ExisteTabelaFirebird(*t.destino, externa)) {
                transacao.iniciar();
                executar(t.destino, QStringLiteral("DROP TABLE ") + externa);
                transacao.commit();
            }
        } catch (const std::exception& e) {
            RegistrarErroDescartado("CarregarExternalTableFB: remover tabela externa", e);
            transacao.rollback();
        }
        apagarArquivos();
        // This is raised after everything is logged and cleaned, so the caller ends the whole run
        // without logging again.
        throw CancelamentoSilencioso();
    }
    // On success the work files are deleted only after the drop has been committed.
    apagarArquivos();
}
