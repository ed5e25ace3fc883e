/*
 * Brings a knowledge base up to this program's schema by running numbered steps in the order of
 * kPassos, each recorded in VESK_VERSAO with a success or failure flag. montarPassos turns each
 * definition into a PassoVersao whose statement comes from the definition itself, from kb_schema
 * or from the replaced seeded defaults, and PassosVersao builds that list once.
 * AtualizarBaseConhecimento first takes a turn, an uncommitted row held on a separate attachment,
 * so that a second program trying to take its own turn meanwhile is refused. AplicarVersoesBase
 * then asks VerificarVersaoBase whether each step still needs applying, and AtualizarVersaoBase
 * runs the step's statement and routine and writes its record in one transaction.
 * LerSituacaoVersaoBase and CarregarHistoricoVersoes read the same table to report pending, failed
 * and newer steps and the history passed to an ObservadorVersoes.
 */
#include "common/kb/kb_upgrade.h"

#include "common/config/settings_store.h"
#include "common/connection/db_connection.h"
#include "common/kb/firebird_create.h"
#include "common/kb/kb_error.h"
#include "common/kb/kb_lock_errors.h"
#include "common/errors/ostravelt_error.h"
#include "common/kb/kb_schema.h"
#include "common/users/legacy_passwords.h"
#include "common/ui/uihooks.h"

#include <QAtomicInteger>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// What a step does beyond making the schema objects marked with its number.
enum class Acao {
    Esquema,      // the one object of kb_schema marked with this step
    Comando,      // the statement given here
    Preencher,    // fills the rows that existed before a new column with its default
    Alargar,      // widens the column that kb_schema marks as widened by this step
    Rotina,       // runs the routine given here
    Padroes,      // moves the settings that still hold a replaced seeded default
};

// One entry of kPassos; montarPassos turns it into a PassoVersao, and the array's order is the
// order in which AplicarVersoesBase applies the steps.
struct DefinicaoPasso {
    // The VESK_VERSAO_ID under which the step is recorded; the numbers rise through the array but
    // leave gaps (76 to 86, 162 and 163 are absent), and the last one is the program's schema
    // version.
    int numero;
    const char* descricao;
    // An entry that gives only a number and a description is a schema step.
    Acao acao = Acao::Esquema;
    const char* comando = nullptr;   // Comando: the statement; Preencher: "TABLE.COLUMN"
    // Set only by the Rotina entry; passed through to the PassoVersao and run by
    // AtualizarVersaoBase after the statement, inside the step's transaction.
    RotinaVersao rotina = nullptr;
};

// The steps and their descriptions. Schema steps take their DDL from kb_schema.
const DefinicaoPasso kPassos[] = {
    {1, "Inicio Versões", Acao::Comando,
     "UPDATE VESK_VERSAO FL SET FL.VESK_VERSAO_ID = FL.VESK_VERSAO_ID\nWHERE FL.VESK_VERSAO_ID = 0;"},
    {2, "Cria Generator Agendamento"},
    {3, "Cria Tabela Agendamento"},
    {4, "Cria Unique Agendamento Conversão/Data/Hora"},
    {5, "Cria Chave Primária Agendamento"},
    {6, "Cria Chave Estrangeira Agendamento x Conversão"},
    {7, "Cria Índice Data Agendamento"},
    {8, "Cria Trigger Agendamento"},
    {9, "Cria Generator Documentação Padrão"},
    {10, "Cria Tabela Documentação Padrão"},
    {11, "Cria Chave Primária Documentação Padrão"},
    {12, "Cria Trigger Documentação Padrão"},
    {13, "Cria Generator Documentação"},
    {14, "Cria Tabela Documentação"},
    {15, "Cria Chave Primária Documentação"},
    {16, "Cria Chave Estrangeira Documentação x Conversão"},
    {17, "Cria Trigger Documentação"},
    {18, "Cria Generator Configuração"},
    {19, "Cria Tabela Configuração"},
    {20, "Cria Unique Nome Configuração"},
    {21, "Cria Chave Primária Configuração"},
    {22, "Cria Trigger Configuração"},
    {23, "Adiciona Campo Executar Uma Vez nos Gatilhos"},
    {24, "Adiciona Campo Estação de Alteração no Log SQL"},
    {25, "Adiciona Campo Anotações nas Tabelas da Conversão"},
    {26, "Adiciona Campo Início da Conversão nas Tabelas"},
    {27, "Adiciona Campo Término da Conversão nas Tabelas"},
    {28, "Cria Generator Validações"},
    {29, "Cria Tabela Validações"},
    {30, "Cria Chave Primária Validações"},
    {31, "Cria Chave Estrangeira Validações x Conversão"},
    {32, "Cria Trigger Validações"},
    {33, "Cria Tabela Configuração de Tabelas"},
    {34, "Cria Chave Estrangeira Configuração de Tabelas x Conversão"},
    {35, "Cria Índice Configuração de Tabelas"},
    {36, "Cria Tabela Configuração de Campos"},
    {37, "Cria Chave Estrangeira Configuração de Campos x Conversão"},
    {38, "Cria Índice Configuração de Campos"},
    {39, "Cria Generator Dicionário"},
    {40, "Cria Tabela Dicionário"},
    {41, "Cria Unique Tabela Dicionário"},
    {42, "Cria Chave Primária Dicionário"},
    {43, "Cria Trigger Dicionário"},
    {44, "Cria Generator Itens do Dicionário"},
    {45, "Cria Tabela Itens do Dicionário"},
    {46, "Cria Unique Tabela/Campo Itens do Dicionário"},
    {47, "Cria Chave Primária Itens do Dicionário"},
    {48, "Cria Chave Estrangeira Itens x Dicionário"},
    {49, "Cria Trigger Itens do Dicionário"},
    {50, "Adiciona Campo Chave nos Itens do Dicionário"},
    {51, "Adiciona Campo Chave Primária nos Campos da Conversão"},
    {52, "Cria Generator Variáveis"},
    {53, "Cria Tabela Variáveis"},
    {54, "Cria Chave Primária Variáveis"},
    {55, "Cria Chave Estrangeira Variáveis x Conversão"},
    {56, "Cria Trigger Variáveis"},
    {57, "Adiciona Campo Descrição nas Variáveis"},
    {58, "Altera Posição do Campo Descrição nas Variáveis", Acao::Comando,
     "ALTER TABLE VESK_VARIAVEIS ALTER VESK_VARIAVEIS_DESC POSITION 4"},
    {59, "Cria Generator Grupo de Usuários"},
    {60, "Cria Tabela Grupo de Usuários"},
    {61, "Cria Chave Primária Grupo de Usuários"},
    {62, "Cria Trigger Grupo de Usuários"},
    {63, "Cria Generator Permissões"},
    {64, "Cria Tabela Permissões"},
    {65, "Cria Chave Primária Permissões"},
    {66, "Cria Chave Estrangeira Permissões x Grupo"},
    {67, "Cria Trigger Permissões"},
    {68, "Cria Generator Usuários"},
    {69, "Cria Tabela Usuários"},
    {70, "Cria Unique Login Usuários"},
    {71, "Cria Chave Primária Usuários"},
    {72, "Cria Chave Estrangeira Usuários x Grupo"},
    {73, "Cria Trigger Usuários"},
    {74, "Adiciona Campo Pasta Pai nas Pastas da Conversão"},
    {75, "Cria Chave Estrangeira Pasta Pai"},
    {87, "Cria Generator Tabelas por SQL"},
    {88, "Cria Tabela Tabelas por SQL"},
    {89, "Cria Unique Conversão/Nome Tabelas por SQL"},
    {90, "Cria Chave Primária Tabelas por SQL"},
    {91, "Cria Chave Estrangeira Tabelas por SQL x Conversão"},
    {92, "Cria Trigger Tabelas por SQL"},
    {93, "Cria Generator Campos das Tabelas por SQL"},
    {94, "Cria Tabela Campos das Tabelas por SQL"},
    {95, "Cria Chave Primária Campos das Tabelas por SQL"},
    {96, "Cria Chave Estrangeira Campos x Tabelas por SQL"},
    {97, "Cria Trigger Campos das Tabelas por SQL"},
    {98, "Adiciona Campo Match nos Campos da Conversão"},
    {99, "Atualiza Campo Match com a Chave Primária dos Campos", Acao::Comando,
     "UPDATE VESK_CONVERSAO_CAMPOS SET VESK_CONVERSAO_CAMPOS_MATCH = VESK_CONVERSAO_CAMPO_PK\n"
     "WHERE VESK_CONVERSAO_CAMPOS_MATCH IS NULL"},
    {100, "Cria Generator De/Para"},
    {101, "Cria Tabela De/Para"},
    // The same constraint that step 109 makes again after the widening of step 108.
    {102, "Cria Unique De/Para", Acao::Comando, nullptr},
    {103, "Cria Chave Primária De/Para"},
    {104, "Cria Chave Estrangeira De/Para x Conversão"},
    {105, "Cria Chave Estrangeira De/Para x Tabelas da Conversão"},
    {106, "Cria Trigger De/Para"},
    {107, "Remove Unique De/Para", Acao::Comando,
     "ALTER TABLE VESK_FROMTO_SETTINGS DROP CONSTRAINT UNQ_VESK_FROMTO_SETTINGS"},
    {108, "Altera Tamanho do Campo Campos Destino do De/Para", Acao::Alargar},
    {109, "Recria Unique De/Para"},
    {110, "Adiciona Campo Observação no De/Para"},
    {111, "Adiciona Campo Arquivo no De/Para"},
    {112, "Adiciona Campo Colunas Calculadas no De/Para"},
    {113, "Adiciona Campo Manter nos Campos da Conversão"},
    {114, "Adiciona Campo Complemento Manter nos Campos da Conversão"},
    {115, "Adiciona Campo Ativo no De/Para"},
    {116, "Atualiza Campo Ativo do De/Para", Acao::Preencher, "VESK_FROMTO_SETTINGS.VESK_FROMTO_SETTINGS_ACTIVE"},
    {117, "Adiciona Campo Base da Condição no De/Para"},
    {118, "Adiciona Campo Tipo da Condição no De/Para"},
    {119, "Adiciona Campo SQL da Condição no De/Para"},
    {120, "Adiciona Campo Coluna da Condição no De/Para"},
    {121, "Cria Generator Formulário de Variáveis"},
    {122, "Cria Tabela Formulário de Variáveis"},
    {123, "Cria Unique Variável Formulário de Variáveis"},
    {124, "Cria Chave Primária Formulário de Variáveis"},
    {125, "Cria Chave Estrangeira Formulário x Variáveis"},
    {126, "Cria Trigger Formulário de Variáveis"},
    {127, "Adiciona Campo Seleção Múltipla no Formulário de Variáveis"},
    {128, "Atualiza Campo Seleção Múltipla do Formulário de Variáveis", Acao::Preencher,
     "VESK_VARIAVEIS_FORM.VESK_VARIAVEIS_FORM_MULT_SELECT"},
    {129, "Cria Generator Scripts SQL"},
    {130, "Cria Tabela Scripts SQL"},
    {131, "Cria Chave Primária Scripts SQL"},
    {132, "Cria Chave Estrangeira Scripts SQL x Conversão"},
    {133, "Cria Trigger Scripts SQL"},
    {134, "Adiciona Campo Ativo no Formulário de Variáveis"},
    {135, "Atualiza Campo Ativo do Formulário de Variáveis", Acao::Preencher,
     "VESK_VARIAVEIS_FORM.VESK_VARIAVEIS_FORM_ATIVO"},
    {136, "Altera Tamanho do Campo Valor das Variáveis", Acao::Alargar},
    {137, "Adiciona Campo Limpar Arquivo no De/Para"},
    {138, "Atualiza Campo Limpar Arquivo do De/Para", Acao::Preencher,
     "VESK_FROMTO_SETTINGS.VESK_FROMTO_SETTINGS_CL_PATH"},
    {139, "Cria Generator Exceções Ignoradas"},
    {140, "Cria Tabela Exceções Ignoradas"},
    {141, "Cria Chave Primária Exceções Ignoradas"},
    {142, "Cria Chave Estrangeira Exceções Ignoradas x Conversão"},
    {143, "Cria Trigger Exceções Ignoradas"},
    {144, "Adiciona Campo Código Ativo nos Campos da Conversão"},
    {145, "Atualiza Campo Código Ativo dos Campos da Conversão", Acao::Preencher,
     "VESK_CONVERSAO_CAMPOS.VESK_CONVERSAO_CAMPOS_CODE_ATV"},
    {146, "Adiciona Campo Código nos Campos da Conversão"},
    {147, "Cria Generator Histórico de Código dos Campos"},
    {148, "Cria Tabela Histórico de Código dos Campos"},
    {149, "Cria Chave Primária Histórico de Código dos Campos"},
    {150, "Cria Chave Estrangeira Histórico de Código x Campos"},
    {151, "Cria Trigger Histórico de Código dos Campos"},
    {152, "Cria Generator Funções"},
    {153, "Cria Tabela Funções"},
    {154, "Cria Unique Nome/Conversão Funções"},
    {155, "Cria Chave Primária Funções"},
    {156, "Cria Chave Estrangeira Funções x Conversão"},
    {157, "Cria Trigger Funções"},
    {158, "Adiciona Campo Condição Update nos Campos da Conversão"},
    {159, "Adiciona Campo Obrigatório no Formulário de Variáveis"},
    {160, "Atualiza Campo Obrigatório do Formulário de Variáveis", Acao::Preencher,
     "VESK_VARIAVEIS_FORM.VESK_VARIAVEIS_FORM_REQUIRED"},
    {161, "Adiciona Campo Dica no Formulário de Variáveis"},
    {164, "Adiciona Campo Listar Tabelas no Formulário de Variáveis"},
    {165, "Atualiza Campo Listar Tabelas do Formulário de Variáveis", Acao::Preencher,
     "VESK_VARIAVEIS_FORM.VESK_VARIAVEIS_FORM_LIST_TABLES"},
    {166, "Adiciona Campo Base da Consulta nas Validações"},
    {167, "Atualiza Campo Base da Consulta das Validações", Acao::Preencher,
     "VESK_VALIDACOES.VESK_VALIDACOES_TYPE_FIND"},
    {168, "Cria Tabela Tabelas em Execução"},
    {169, "Cria Chave Primária Tabelas em Execução"},
    {170, "Substitui Senhas Antigas dos Usuários por Hash", Acao::Rotina, nullptr, RehashSenhasLegadas},
    {171, "Atualiza Formatos de Data Padrão que o Destino não Lê sem Ambiguidade (SQLite, ODBC, SQL Server)",
     Acao::Padroes},
    // The key of a claim became the target database's digest with the table's name as that
    // database folds it. Nothing in the base changes (claims are never committed); the step
    // makes the base this version's, so that a program that still writes the older key
    // refuses it instead of claiming beside this one.
    {172, "Marca a Nova Chave das Tabelas em Execução (Base de Destino e Nome Normalizado)", Acao::Comando,
     "UPDATE VESK_VERSAO FL SET FL.VESK_VERSAO_ID = FL.VESK_VERSAO_ID\nWHERE FL.VESK_VERSAO_ID = 0;"},
};

// Builds the fill statement for a "TABLE.COLUMN" target from the column's default in kb_schema; an
// unknown table or column gives an empty statement, which leaves the step with nothing to execute
// but its record.
QString comandoPreencher(const QString& alvo)
{
    // For "VESK_FROMTO_SETTINGS.VESK_FROMTO_SETTINGS_ACTIVE" the table is VESK_FROMTO_SETTINGS and
    // the column VESK_FROMTO_SETTINGS_ACTIVE; text after a second dot would be dropped.
    const QString tabela = alvo.section(QLatin1Char('.'), 0, 0);
    const QString coluna = alvo.section(QLatin1Char('.'), 1, 1);
    const TabelaKb* t = TabelaBaseConhecimento(tabela);
    const ColunaKb* c = t ? t->coluna(coluna) : nullptr;
    if (!c)
        return {};
    // The column fills both %2 markers, so only rows still NULL take the default, and rows that
    // already hold a value keep it when the step is run again.
    return QStringLiteral("UPDATE %1 SET %2 = %3\nWHERE %2 IS NULL").arg(tabela, coluna, c->padrao);
}

// The engine's system tables are read-only since Firebird 3: the widening that once
// rewrote RDB$FIELDS is an ALTER COLUMN ... TYPE with the same end state.
QString comandoAlargar(int passo)
{
    // Returns the statement for the first column, across every kb_schema table, whose
    // passoAlargamento is this step, with the column's type as kb_schema now declares it.
    for (const TabelaKb& t : TabelasBaseConhecimento())
        for (const ColunaKb& c : t.colunas)
            if (c.passoAlargamento == passo)
                return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(t.nome, c.nome, c.tipo);
    // No column marked with the step: the statement is empty and the step only writes its record.
    return {};
}

// One statement over the replaced seeded defaults: a setting whose value is still the old
// default (blanks aside) takes the current one; any other value stays.
QString comandoPadroes()
{
    // Each replaced default adds one WHEN branch mapping its name to the current value, and one
    // condition matching that name with the old value; with two replaced defaults the statement
    // has two WHEN lines and a WHERE of two conditions joined by OR.
    QString casos;
    QStringList condicoes;
    for (const PadraoSubstituido& p : PadroesSubstituidos()) {
        casos += QStringLiteral("    WHEN %1 THEN %2\n").arg(LiteralFirebird(p.nome), LiteralFirebird(p.atual));
        condicoes << QStringLiteral("(FC.VESK_CONFIGURACAO_NOME = %1 AND TRIM(FC.VESK_CONFIGURACAO_VALOR) = %2)")
                         .arg(LiteralFirebird(p.nome), LiteralFirebird(p.antigo));
    }
    // The WHERE picks only rows still holding an old default, so the CASE changes exactly those;
    // its ELSE keeps the stored value for any row no WHEN names.
    return QStringLiteral("UPDATE VESK_CONFIGURACAO FC SET FC.VESK_CONFIGURACAO_VALOR =\n"
                          "  CASE FC.VESK_CONFIGURACAO_NOME\n%1"
                          "    ELSE FC.VESK_CONFIGURACAO_VALOR\n"
                          "  END\n"
                          "WHERE %2")
        .arg(casos, condicoes.join(QStringLiteral("\n   OR ")));
}

// Builds one PassoVersao per kPassos entry, in the same order, choosing where its statement comes
// from by the entry's Acao.
QList<PassoVersao> montarPassos()
{
    QList<PassoVersao> passos;
    for (const DefinicaoPasso& d : kPassos) {
        QString comando;
        switch (d.acao) {
        case Acao::Esquema:
            // QList::value gives an empty string when kb_schema has no DDL for the step, so such a
            // step runs nothing but still gets recorded.
            comando = DdlDoPasso(d.numero).value(0);
            break;
        case Acao::Comando:
            // Only step 102 is a Comando without text; it takes the DDL of
            // UNQ_VESK_FROMTO_SETTINGS from kb_schema, the same constraint step 109 recreates
            // after the widening.
            if (d.comando) {
                comando = QString::fromLatin1(d.comando);
            } else {
                const TabelaKb* tabela = nullptr;
                const RestricaoKb* r = RestricaoBaseConhecimento(QStringLiteral("UNQ_VESK_FROMTO_SETTINGS"), &tabela);
                comando = DdlRestricao(*tabela, *r);
            }
            break;
        case Acao::Preencher:
            comando = comandoPreencher(QString::fromLatin1(d.comando));
            break;
        case Acao::Alargar:
            comando = comandoAlargar(d.numero);
            break;
        case Acao::Rotina:
            // A routine step has no statement; AplicarVersoesBase then adds nothing to the buffer
            // and only the routine runs.
            break;
        case Acao::Padroes:
            comando = comandoPadroes();
            break;
        }
        // The description is decoded as UTF-8 because the literals carry accented letters.
        passos << PassoVersao{d.numero, QString::fromUtf8(d.descricao), comando, d.rotina};
    }
    return passos;
}

// Written to VESK_MSG for each step that succeeds; the history line shows it with a full stop
// added.
const QString kMensagemSucesso = QStringLiteral("Atualização Executada Com Sucesso");
// Prefixed to the engine's message in a failure record; LerSituacaoVersaoBase strips it back off
// when it reports the failure.
const QString kPrefixoErro = QStringLiteral("Ocorreu o Seguinte Erro: ");
// Lengths to which the stored message and description are cut, so a long engine message does not
// keep the record from being written.
constexpr int kTamanhoMensagem = 1000;
constexpr int kTamanhoDescricao = 200;

// Writes the step's record in the connection's current transaction: a step tried again
// after a failure takes over its failed record (its outcome and date now), any other one
// is inserted, so a step recorded as done is never recorded twice.
bool gravarRegistro(QSqlDatabase& db, int numero, const QString& descricao, const QString& autor, bool erro,
                    const QString& mensagem, QString& falha)
{
    // The description is trimmed before it is cut to 200 characters; the message is cut to 1000
    // without trimming.
    const QString descricaoGravada = descricao.trimmed().left(kTamanhoDescricao);
    const QString flag = erro ? QStringLiteral("S") : QStringLiteral("N");
    const QString mensagemGravada = mensagem.left(kTamanhoMensagem);
    // First tries to take over a failed record of this number; the WHERE on VESK_ERRO = 'S' leaves
    // any success record untouched.
    QSqlQuery refeito(db);
    refeito.prepare(QStringLiteral("UPDATE VESK_VERSAO SET VESK_DESCRICAO = ?, VESK_DESENVOLVEDOR = ?, VESK_ERRO = ?, "
                                   "VESK_MSG = ?, VESK_DATA_ATUALIZACAO = CURRENT_TIMESTAMP "
                                   "WHERE VESK_VERSAO_ID = ? AND VESK_ERRO = 'S'"));
    refeito.addBindValue(descricaoGravada);
    refeito.addBindValue(autor.trimmed());
    refeito.addBindValue(flag);
    refeito.addBindValue(mensagemGravada);
    refeito.addBindValue(numero);
    if (!refeito.exec()) {
        falha = refeito.lastError().text();
        return false;
    }
    // One or more rows updated means a failed record was taken over and no insert is needed; zero
    // rows means the step has no failed record yet.
    if (refeito.numRowsAffected() > 0)
        return true;
    // Reached for a step never recorded; any failure of the update or the insert is handed back in
    // falha with false.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO VESK_VERSAO (VESK_VERSAO_ID, VESK_DESCRICAO, VESK_DESENVOLVEDOR, "
                             "VESK_ERRO, VESK_MSG) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(numero);
    q.addBindValue(descricaoGravada);
    q.addBindValue(autor.trimmed());
    q.addBindValue(flag);
    q.addBindValue(mensagemGravada);
    if (q.exec())
        return true;
    falha = q.lastError().text();
    return false;
}

}  // namespace

// Built once, on the first call, from kPassos and kb_schema; later calls return the same list.
const QList<PassoVersao>& PassosVersao()
{
    static const QList<PassoVersao> passos = montarPassos();
    return passos;
}

// Packs one history row; the caption is the number wrapped in a bold HTML tag, and every text
// field is trimmed.
LinhaHistoricoVersao MontarLinhaHistorico(int numero, const QString& descricao, const QString& data,
                                          const QString& autor, const QString& mensagem, bool falhou)
{
    LinhaHistoricoVersao linha;
    linha.numero = numero;
    linha.legenda = QStringLiteral("<b>%1</b>").arg(numero);
    linha.descricao = descricao.trimmed();
    linha.data = data.trimmed();
    linha.autor = autor.trimmed();
    linha.mensagem = mensagem.trimmed();
    linha.falhou = falhou;
    return linha;
}

// Writes nothing when no writer callback was given; the five-argument arg fills the markers in one
// pass, so a "%1" inside a message or description is written as it stands.
void ObservadorVersoesLog::adicionarVersaoHistorico(const LinhaHistoricoVersao& linha)
{
    if (escrever_)
        escrever_(QStringLiteral("Versão %1 - %2 - %3 - %4 - %5")
                      .arg(QString::number(linha.numero), linha.descricao, linha.data, linha.autor, linha.mensagem));
}

namespace {

// This program's turn at the upgrade (see AtualizarBaseConhecimento), held while it lives.
class VezAtualizacao {
public:
    // Opens a second attachment cloned from the knowledge-base connection, and inside its own
    // transaction deletes any committed turn row and inserts a new one that stays uncommitted
    // while this object lives. Another program doing the same meets that held row and fails, which
    // LinhaTomadaPorOutro recognises.
    explicit VezAtualizacao(DbConnection& kb)
    {
        // The atomic counter gives each instance, in any thread, a distinct connection name, since
        // QtSql keys connections by name.
        static QAtomicInteger<quint64> contador;
        nome_ = QStringLiteral("VezAtualizacao_%1").arg(contador.fetchAndAddRelaxed(1));
        QString falha;
        bool ocupada = false;
        {
            // The QSqlDatabase handle lives in this inner block so that it is gone before
            // removeDatabase is called for its name.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(kb.database(), nome_);
            if (!db.open() || !db.transaction()) {
                falha = db.lastError().text();
            } else {
                // A committed turn row was written by hand or by a tool, never by a program:
                // it is no turn, and left there it would keep every upgrade waiting.
                QSqlQuery limpar(db);
                // Both statements are prepared before either runs; the delete must run first, or a
                // committed turn row would make the insert fail.
                limpar.prepare(QStringLiteral("DELETE FROM VESK_VERSAO WHERE VESK_VERSAO_ID = ?"));
                limpar.addBindValue(kVezAtualizacao);
                QSqlQuery q(db);
                q.prepare(QStringLiteral("INSERT INTO VESK_VERSAO (VESK_VERSAO_ID, VESK_DESCRICAO, VESK_DESENVOLVEDOR, "
                                         "VESK_ERRO, VESK_MSG) VALUES (?, ?, ?, 'N', NULL)"));
                q.addBindValue(kVezAtualizacao);
                q.addBindValue(QStringLiteral("Atualização em andamento"));
                q.addBindValue(QString::fromLatin1(kAutorVersao));
                // A failure caused by a row another transaction holds marks the turn as taken by
                // another program; any other failure only leaves the upgrade without a turn.
                if (!limpar.exec()) {
                    falha = limpar.lastError().text();
                    ocupada = LinhaTomadaPorOutro(limpar.lastError());
                } else if (!q.exec()) {
                    falha = q.lastError().text();
                    ocupada = LinhaTomadaPorOutro(q.lastError());
                }
            }
            // On any failure the partial transaction is rolled back and the attachment closed
            // before the name is released.
            if (!falha.isEmpty()) {
                db.rollback();
                db.close();
            }
        }
        if (falha.isEmpty())
            return;
        // Clearing nome_ makes the destructor a no-op for a turn that was never taken.
        QSqlDatabase::removeDatabase(nome_);
        nome_.clear();
        // Only a turn held elsewhere stops the upgrade; other failures are logged as discarded
        // errors and the constructor returns normally.
        if (ocupada)
            throw ErroBaseConhecimento(
                QStringLiteral("A base de conhecimento está sendo atualizada por outro programa; tente novamente mais tarde (%1)")
                    .arg(falha.trimmed()));
        // Without its own attachment the upgrade runs as it always could: unguarded.
        RegistrarErroDescartado("AtualizarBaseConhecimento: vez da atualização", ErroBaseConhecimento(falha));
    }
    // Rolling back discards the uncommitted turn row, which is why a program never leaves a
    // committed one behind.
    ~VezAtualizacao()
    {
        if (nome_.isEmpty())
            return;
        {
            // The false argument fetches the connection without opening it again.
            QSqlDatabase db = QSqlDatabase::database(nome_, false);
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome_);
    }
    VezAtualizacao(const VezAtualizacao&) = delete;
    VezAtualizacao& operator=(const VezAtualizacao&) = delete;

private:
    QString nome_;
};

}  // namespace

// The turn is held for the whole of AplicarVersoesBase and released by the destructor when it
// returns or throws; if another program holds the turn, the constructor throws and no step runs.
void AtualizarBaseConhecimento(QStringList& buffer, const AmbienteVersoes& ambiente)
{
    const VezAtualizacao vez(ambiente.conexao);
    AplicarVersoesBase(buffer, ambiente);
}

// The number of the last step in kPassos, 172 for the table above.
int VersaoEsquemaPrograma() { return PassosVersao().last().numero; }

// Reads every version record once: success records form the applied set and give the base's
// version, failed ones keep their message. Each program step not applied is listed as pending in
// kPassos order, with its failure when it has one. For instance, with 1 to 170 succeeded and 171
// failed, versao is 170, pendentes is 171 and 172, and only 171 has a failure.
SituacaoVersaoBase LerSituacaoVersaoBase(DbConnection& conexao)
{
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT FV.VESK_VERSAO_ID, FV.VESK_ERRO, FV.VESK_MSG FROM VESK_VERSAO FV "
                               "ORDER BY FV.VESK_VERSAO_ID")))
        throw ErroBaseConhecimento(q.lastError().text());
    QSet<int> aplicados;
    QHash<int, QString> falhos;
    SituacaoVersaoBase s;
    // Tracks the highest number of any record, failed or not, to detect a base written by a newer
    // program.
    int maior = 0;
    while (q.next()) {
        const int n = q.value(0).toInt();
        maior = std::max(maior, n);
        // The flag is trimmed before comparing, so a blank-padded "S" still counts as a failure.
        if (q.value(1).toString().trimmed() == QLatin1String("S")) {
            falhos.insert(n, q.value(2).toString());
        } else {
            aplicados.insert(n);
            s.versao = std::max(s.versao, n);
        }
    }
    // Checked after the loop because an error while fetching rows also ends next() with false.
    if (q.lastError().isValid())
        throw ErroBaseConhecimento(q.lastError().text());
    // A step with both a success and a failure record counts as applied, since the applied set is
    // checked first.
    for (const PassoVersao& p : PassosVersao()) {
        if (aplicados.contains(p.numero))
            continue;
        s.pendentes << p.numero;
        const auto falho = falhos.constFind(p.numero);
        if (falho != falhos.constEnd()) {
            // The engine's message alone, as the running upgrade's history row gives it.
            QString mensagem = falho->trimmed();
            if (mensagem.startsWith(kPrefixoErro))
                mensagem = mensagem.mid(kPrefixoErro.size()).trimmed();
            s.falhas << FalhaVersao{p.numero, mensagem};
        }
    }
    // Left unset unless some record's number exceeds the program's last step; a base at 175 read
    // by this table gives maisNova 175.
    if (maior > VersaoEsquemaPrograma())
        s.maisNova = maior;
    return s;
}

// Joins each failure as "Versão N - message", separated by "; ".
QString FalhasDescritas(const QList<FalhaVersao>& falhas)
{
    QStringList partes;
    for (const FalhaVersao& f : falhas)
        partes << QStringLiteral("Versão %1 - %2").arg(f.numero).arg(f.mensagem);
    return partes.join(QStringLiteral("; "));
}

// Failures take precedence; otherwise the first pending step is named as having no record, and an
// empty string means nothing is pending.
QString PassoPendenteDescrito(const SituacaoVersaoBase& situacao)
{
    if (!situacao.falhas.isEmpty())
        return FalhasDescritas(situacao.falhas);
    return situacao.pendentes.isEmpty() ? QString()
                                        : QStringLiteral("versão %1 sem registro").arg(situacao.pendentes.first());
}

// arg replaces every occurrence of the lowest marker, so both %2 take the program name; base 175
// here reads "(175)" against "(172)".
QString MensagemBaseMaisNova(int versaoBase, const QString& programa)
{
    return QStringLiteral("A Base de dados Ostravelt é de uma versão mais nova (%1) que a do %2 (%3): atualize o %2.")
        .arg(versaoBase)
        .arg(programa)
        .arg(VersaoEsquemaPrograma());
}

// Steps run in kPassos order; a step that fails is recorded and the loop goes on to the next one,
// while a failed check query throws and stops it.
void AplicarVersoesBase(QStringList& buffer, const AmbienteVersoes& ambiente)
{
    for (const PassoVersao& passo : PassosVersao()) {
        // Steps already recorded as succeeded are skipped, so running the upgrade again applies
        // only what is missing or failed.
        if (!VerificarVersaoBase(passo.numero, ambiente))
            continue;
        // The statement goes into the caller's buffer line by line; AtualizarVersaoBase joins it
        // back and clears the buffer.
        if (!passo.comando.isEmpty())
            buffer << passo.comando.split(QLatin1Char('\n'));
        AtualizarVersaoBase(passo.numero, passo.descricao, QString::fromLatin1(kAutorVersao), buffer, ambiente,
                            passo.rotina);
    }
}

// Returns true when the step must be applied: no record of it exists, or one of its records is
// marked failed. Also reports to the observer whether the step is being checked or applied.
bool VerificarVersaoBase(int numero, const AmbienteVersoes& ambiente)
{
    QSqlQuery q(ambiente.conexao.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT COUNT(1) QTD, MAX(FV.VESK_DESCRICAO) AS VESK_DESCRICAO,\n"
                             "       SUM(CASE WHEN FV.VESK_ERRO = 'S' THEN 1 ELSE 0 END) AS FALHAS\n"
                             "FROM VESK_VERSAO FV\n"
                             "WHERE FV.VESK_VERSAO_ID = ?"));
    q.addBindValue(numero);
    // An aggregate query always returns one row, so a missing row means the query itself failed.
    if (!q.exec() || !q.next())
        throw ErroBaseConhecimento(q.lastError().text());
    // A step recorded as failed was not applied: it is tried again.
    const bool existe = q.value(0).toInt() > 0 && q.value(2).toInt() == 0;
    if (existe)
        ambiente.observador.statusVersao(
            QStringLiteral("Checando Versão: %1 - %2").arg(numero).arg(q.value(1).toString()));
    else
        ambiente.observador.statusVersao(QStringLiteral("Atualizando Versão: %1").arg(numero));
    // For a step with one failure record, COUNT is 1 and FALHAS is 1, so existe is false and the
    // step is tried again.
    return !existe;
}

// Runs the buffered statement, the routine if any and the success record in one transaction, so a
// step's changes and its record commit or roll back together. On failure it records the failure in
// a second transaction and reports it through the observer instead of throwing.
void AtualizarVersaoBase(int numero, const QString& descricao, const QString& autor, QStringList& buffer,
                         const AmbienteVersoes& ambiente, RotinaVersao rotina)
{
    // The buffer is consumed here whatever the outcome, so the next step starts from an empty one.
    QString comando = buffer.join(QLatin1Char('\n')).trimmed();
    buffer.clear();
    // A semicolon that ends the text is its terminator, not part of the statement.
    if (comando.endsWith(QLatin1Char(';')))
        comando = comando.left(comando.size() - 1).trimmed();

    // Given the UI hooks and the step's number; it lives until the function returns.
    WaitGuard aguarde(ambiente.ui, QStringLiteral("Aguarde Atualizando Versão: %1").arg(numero));
    QSqlDatabase db = ambiente.conexao.database();
    QString erro;
    // If the transaction cannot start, nothing runs and the step goes straight to the failure
    // record.
    if (!db.transaction()) {
        erro = db.lastError().text();
    } else {
        if (!comando.isEmpty()) {
            QSqlQuery q(db);
            if (!q.exec(comando))
                erro = q.lastError().text();
        }
        // The routine runs only after the statement succeeded; a std::exception it throws becomes
        // the step's error text.
        if (erro.isEmpty() && rotina) {
            try {
                rotina(db);
            } catch (const std::exception& e) {
                erro = TextoErro(e);
            }
        }
        // A failed record write sets erro through its out parameter, which skips the commit and
        // rolls the step back.
        if (erro.isEmpty())
            gravarRegistro(db, numero, descricao, autor, false, kMensagemSucesso, erro);
        // Schema changes take effect, or fail, when the transaction commits.
        if (erro.isEmpty() && !db.commit())
            erro = db.lastError().text();
        if (!erro.isEmpty())
            db.rollback();
    }
    // The history line takes today's date in the same dd-MM-yyyy form CarregarHistoricoVersoes
    // uses for stored dates.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    if (erro.isEmpty()) {
        ambiente.observador.adicionarVersaoHistorico(
            MontarLinhaHistorico(numero, descricao, hoje, autor, kMensagemSucesso + QLatin1Char('.'), false));
        return;
    }

    // The failure is recorded in a transaction of its own; the message is cut to what the
    // column holds, so the record is written and the history says why the step failed.
    QString falhaRegistro;
    // The failure record needs its own transaction because the step's one was rolled back, taking
    // anything written in it along.
    if (db.transaction()) {
        if (gravarRegistro(db, numero, descricao, autor, true, kPrefixoErro + erro, falhaRegistro)) {
            if (!db.commit()) {
                falhaRegistro = db.lastError().text();
                db.rollback();
            }
        } else {
            db.rollback();
        }
    } else {
        falhaRegistro = db.lastError().text();
    }
    // If the failure record could not be written either, the history line carries both messages.
    QString mensagem = erro.trimmed();
    if (!falhaRegistro.isEmpty())
        mensagem += QStringLiteral(" (o registro da falha não foi gravado: %1)").arg(falhaRegistro.trimmed());
    ambiente.observador.adicionarVersaoHistorico(MontarLinhaHistorico(numero, descricao, hoje, autor, mensagem, true));
}

// Sends each version record to the observer, newest number first; failed records get "(Erro)"
// before their description, and the stored timestamp is shown as a dd-MM-yyyy date.
void CarregarHistoricoVersoes(DbConnection& conexao, ObservadorVersoes& observador)
{
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT FV.VESK_VERSAO_ID, FV.VESK_DESCRICAO, FV.VESK_DATA_ATUALIZACAO,\n"
                               "       FV.VESK_DESENVOLVEDOR, FV.VESK_ERRO, FV.VESK_MSG\n"
                               "FROM VESK_VERSAO FV\n"
                               "ORDER BY FV.VESK_VERSAO_ID DESC")))
        throw ErroBaseConhecimento(q.lastError().text());
    while (q.next()) {
        // Unlike LerSituacaoVersaoBase, the flag is compared without trimming, so only an exact
        // "S" marks the row as failed.
        const bool falhou = q.value(4).toString() == QLatin1String("S");
        const QString descricao = (falhou ? QStringLiteral("(Erro)") : QString()) + q.value(1).toString();
        observador.adicionarVersaoHistorico(MontarLinhaHistorico(
            q.value(0).toInt(), descricao, q.value(2).toDateTime().toString(QStringLiteral("dd-MM-yyyy")),
            q.value(3).toString(), q.value(5).toString(), falhou));
    }
    if (q.lastError().isValid())
        throw ErroBaseConhecimento(q.lastError().text());
}
