/*
 * Builds the statement list for the base schema from four fixed name lists and the table,
 * constraint and trigger descriptions those names look up. It then checks the user's input,
 * creates the database with that list and reports every outcome through UiHooks. The script order
 * is generators, tables, primary keys, foreign keys and triggers, so each statement only refers to
 * objects an earlier one made.
 */
#include "common/kb/kb_creation.h"

#include "common/kb/firebird_create.h"
#include "common/kb/kb_schema.h"
#include "common/config/support_contacts.h"
#include "common/ui/uihooks.h"

#include <QFileInfo>

namespace {

// Each name yields two statements, its DDL and a reset to zero, so these six names give twelve
// statements.
const QStringList kGeradoresBase = {
    QStringLiteral("GEN_VESK_CONVERSAO_CAMPOS_ID"),  QStringLiteral("GEN_VESK_CONVERSAO_GATILHOS_ID"),
    QStringLiteral("GEN_VESK_CONVERSAO_ID"),         QStringLiteral("GEN_VESK_CONVERSAO_PASTA_ID"),
    QStringLiteral("GEN_VESK_CONVERSAO_TABELAS_ID"), QStringLiteral("GEN_VESK_CONVERSAO_TABELA_LOG_S"),
};

// Every name must be known to TabelaBaseConhecimento, whose result is dereferenced without a
// check; the list order is the order the tables are created in.
const QStringList kTabelasBase = {
    QStringLiteral("VESK_CONVERSAO"),          QStringLiteral("VESK_CONVERSAO_CAMPOS"),
    QStringLiteral("VESK_CONVERSAO_GATILHOS"), QStringLiteral("VESK_CONVERSAO_PASTA"),
    QStringLiteral("VESK_CONVERSAO_TABELA_LOG_SQL"), QStringLiteral("VESK_CONVERSAO_TABELAS"),
    QStringLiteral("VESK_VERSAO"),
};

// Foreign keys come after all primary keys, since a referenced column needs its key in place;
// RestricaoBaseConhecimento also fills in the table that owns each constraint.
const QStringList kChavesEstrangeirasBase = {
    QStringLiteral("FK_VESK_CONVERSAO_PASTA"),         QStringLiteral("FK_VESK_CONVERSAO_CAMPOS_TABELA"),
    QStringLiteral("FK_VESK_CONVERSAO_GATILHOS_TB_I"), QStringLiteral("FK_VESK_CONVERSAO_TABELAS_CONV"),
    QStringLiteral("FK_VESK_CONVERSAO_TABELA_LOG_SQ"),
};

// The script follows this list's order, not the order GatilhosBaseConhecimento returns; a name
// with no matching trigger adds nothing.
const QStringList kGatilhosBase = {
    QStringLiteral("VESK_CONVERSAO_BI"),          QStringLiteral("VESK_CONVERSAO_CAMPOS_BI"),
    QStringLiteral("VESK_CONVERSAO_CAMPOS_BI0"),  QStringLiteral("VESK_CONVERSAO_GATILHOS_BI"),
    QStringLiteral("VESK_CONVERSAO_PASTA_BI"),    QStringLiteral("VESK_CONVERSAO_TABELAS_BI"),
    QStringLiteral("VESK_CONVERSAO_TABELA_LOG_SQL_B"),
};

bool vazio(const QString& texto) { return texto.trimmed().isEmpty(); }

}  // namespace

QStringList ScriptCriacaoBaseConhecimento()
{
    QStringList script;
    for (const QString& gerador : kGeradoresBase) {
        script << DdlGerador(gerador);
        script << QStringLiteral("SET GENERATOR %1 TO 0").arg(gerador);
    }
    for (const QString& nome : kTabelasBase)
        script << DdlCriarTabela(*TabelaBaseConhecimento(nome));
    for (const QString& nome : kTabelasBase) {
        const TabelaKb& tabela = *TabelaBaseConhecimento(nome);
        // Only primary keys of the base step go in here; any other constraint of these tables is
        // left out of the script.
        for (const RestricaoKb& r : tabela.restricoes)
            if (r.tipo == TipoRestricao::ChavePrimaria && r.passo == kPassoBase)
                script << DdlRestricao(tabela, r);
    }
    for (const QString& nome : kChavesEstrangeirasBase) {
        const TabelaKb* tabela = nullptr;
        const RestricaoKb* r = RestricaoBaseConhecimento(nome, &tabela);
        script << DdlRestricao(*tabela, *r);
    }
    const QList<GatilhoKb> gatilhos = GatilhosBaseConhecimento();
    for (const QString& nome : kGatilhosBase)
        for (const GatilhoKb& g : gatilhos)
            if (g.nome == nome)
                script << DdlGatilho(g, false);
    return script;
}

QString MensagemFalhaCriacaoBase(const QString& erro)
{
    const QStringList partes = {
        QStringLiteral("Ocorreu o Seguinte erro ao Criar Base de conhecimento: ") + erro,
        QStringLiteral("Possíveis Causa."),
        QStringLiteral("1 - Verifique se a biblioteca cliente (libfbclient.so.2) é compativel com a Versão Instalada do Firebird."),
        QStringLiteral("2 - Verifique se os pacotes libfbclient2 e firebird3.0-server-core encontram-se instalados."),
        QStringLiteral("3 - Verifique no firewall (nftables/ufw) do servidor se a porta 3050 a mesma esta com permissão de acesso."),
        QStringLiteral("4 - Verifique se a versão do Firebird é igual ou superior a versão 2.0 "),
        QStringLiteral("5 - Verifique se existe a instalação do Interbase caso exista deverá remove-la. "),
        QStringLiteral("6 - Verifique se a Base de Conhecimento já existe no caminho informado acima, "),
        QStringLiteral("      caso exista não será possivel recria-la."),
        QStringLiteral("7 - Verifique se existe duas instalação do Firebird na mesma estação caso exista"),
        QStringLiteral("      deverá remover as duas instalar somente uma. "),
        QStringLiteral("8 - Verifique se o usuário que executa o Ostravelt tem permissão de escrita na pasta da Base "),
        QStringLiteral("      de Conhecimento (num servidor Firebird, o usuário firebird do servidor)."),
        QStringLiteral("Dúvidas entre em contato no seguinte e-mail ") + QString::fromLatin1(kEmailSuporte),
    };
    return partes.join(QLatin1Char('\r'));
}

bool CriarBaseConhecimento(const QString& database, const QString& usuario, const QString& senha,
                           const QString& pageSize, const QString& charSet, const QString& dialeto, UiHooks& ui)
{
    // The wait indication is held by a guard object that lives until the function returns, on
    // every path.
    WaitGuard aguarde(ui, QStringLiteral("Aguarde Criando Base de Conhecimento"));

    // The table holds references to the arguments, not copies; its order decides which missing
    // field is reported, and only the first one found is.
    const struct {
        const QString& valor;
        const char* mensagem;
    } obrigatorios[] = {
        {database, "Atenção Informe o Caminho da Base de Dados a Ser Criada."},
        {usuario, "Atenção Informe o Usuário da Base de Dados a Ser Criada."},
        {senha, "Atenção Informe a Senha da Base de Dados a Ser Criada."},
        {pageSize, "Atenção Informe o PageSize da Base de Dados a Ser Criada."},
        {charSet, "Atenção Informe o CharSet da Base de Dados a Ser Criada."},
        {dialeto, "Atenção Informe o Dialeto da Base de Dados a Ser Criada."},
    };
    for (const auto& o : obrigatorios)
        if (vazio(o.valor)) {
            ui.mostrarErro(QString::fromUtf8(o.mensagem));
            return false;
        }

    const QString caminho = database.trimmed();
    // QFileInfo looks at the local file system only, after trimming, so a host:path name for a
    // server is checked as a local name.
    if (QFileInfo::exists(caminho)) {
        ui.mostrarErro(QStringLiteral("Atenção Já Existe uma Base de dados no Caminho informado e não poderá ser "
                                      "substituída. \r\nRemova a Base ou Selecione outro caminho."));
        return false;
    }
    // Compared after trimming: ' 3 ' passes, while '1' or '3.0' is refused before anything is
    // created.
    if (dialeto.trimmed() != QLatin1String("3")) {
        ui.mostrarErro(QStringLiteral("Atenção Somente o Dialeto 3 é Suportado na Criação da Base de Conhecimento "
                                      "(informado: %1).")
                           .arg(dialeto.trimmed()));
        return false;
    }

    bool numero = false;
    // The page size must parse as a positive integer: '8192' gives 8192, '8k' fails to parse and
    // '0' is refused, and such an error gets the same dialog as an engine failure.
    const int paginas = pageSize.trimmed().toInt(&numero);
    QString erro;
    if (!numero || paginas <= 0)
        erro = QStringLiteral("PageSize inválido: %1").arg(pageSize.trimmed());
    else
        erro = CriarBancoFirebird({caminho, usuario.trimmed(), senha.trimmed(), paginas, charSet.trimmed()},
                                  ScriptCriacaoBaseConhecimento());
    if (!erro.isEmpty()) {
        ui.mostrarErro(MensagemFalhaCriacaoBase(erro));
        return false;
    }
    // Success is reported only when the database and every schema statement went through.
    ui.mostrarInformacao(QStringLiteral("Base de Conhecimento Criada com Sucesso."));
    return true;
}
