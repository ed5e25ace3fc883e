#include "common/config/settings_store.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/config/program_paths.h"
#include "common/ui/uihooks.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr bool SIM = true;
constexpr bool NAO = false;

struct Linha {
    const char* nome;
    const char* padrao;   // nullptr: the program's folder
    bool semeada;
};

// The settings and their defaults; the seeded ones in the order they are created.
// Date formats are what each target reads whatever its own settings: SQLite keeps dates as
// text and its date functions read ISO 8601 only; SQL Server reads "mm/dd/yyyy" by the
// login's language, but the unseparated "yyyymmdd" always the same way; an ODBC target
// may be any of them. Firebird and InterBase always read "mm/dd/yyyy" month first.
const Linha kConfiguracoes[] = {
    {"FORMATDATE_FIREBIRD", "mm/dd/yyyy", SIM},
    {"FORMATTIME_FIREBIRD", "hh:mm:ss", SIM},
    {"FORMATTIMESTAMP_FIREBIRD", "mm/dd/yyyy hh:mm:ss", SIM},
    {"FORMATDATE_INTERBASE", "mm/dd/yyyy", SIM},
    {"FORMATTIME_INTERBASE", "hh:mm:ss", SIM},
    {"FORMATTIMESTAMP_INTERBASE", "mm/dd/yyyy hh:mm:ss", SIM},
    {"FORMATDATETIME_SQLSERVER", "yyyymmdd hh:nn:ss", SIM},
    {"FORMATTIME_SQLSERVER", "hh:mm:ss", SIM},
    {"FORMATDATE_SQLSERVER", "yyyymmdd", SIM},
    {"DEFAULT_COLCHET_ODBC_ORG", "S", SIM},
    {"BLKINS_CAMARQ_FISICO_FB", nullptr, SIM},
    {"BLKINS_CAMARQ_MAPEADO_FB", nullptr, SIM},
    {"DEFAULT_REGIST_VALID", "0", SIM},
    {"DEFAULT_OWNER_SYBASE_OR", "S", SIM},
    {"PREFIXO_TABELAS_DEST", "", SIM},
    {"SCHEMA_CREATE_TABLE_SQLSERVER", "dbo", SIM},
    {"CONVERT_STRING_LOWER_UPPER", "Normal", SIM},
    {"BLKINS_CAMARQ_FISICO_SQLSVR", nullptr, SIM},
    {"BLKINS_CAMARQ_MAPEADO_SQLSVR", nullptr, SIM},
    {"BLKINS_REMOV_ARQCSV_SQLSVR", "S", SIM},
    {"FORMATDATE_POSTGRESQL", "yyyy-mm-dd", SIM},
    {"FORMATTIME_POSTGRESQL", "hh:mm:ss", SIM},
    {"FORMATTIMESTAMP_POSTGRESQL", "yyyy-mm-dd hh:mm:ss", SIM},
    {"SCHEMA_CREATE_TABLE_POSTGRESQL", "public", SIM},
    {"BLKINS_CAMARQ_FISICO_POSTGRES", nullptr, SIM},
    {"BLKINS_CAMARQ_MAPEADO_POSTGRES", nullptr, SIM},
    {"BLKINS_DELIMINITADOR_POSTGRES", ";", SIM},
    {"BLKINS_REMOV_ARQCSV_POSTGRES", "S", SIM},
    {"EXPORT_VALUES_BLOB_STRING", "N", SIM},
    {"FORMATDATE_ORACLE", "yyyy-mm-dd hh:mm:ss", SIM},
    {"FORMATTIMESTAMP_ORACLE", "yyyy-mm-dd hh:mm:ss.zzz", SIM},
    {"FORMATTODATE_ORACLE", "YYYY-MM-DD HH24:MI:SS", SIM},
    {"FORMATTOTIMESTAMP_ORACLE", "YYYY-MM-DD HH24:MI:SS.FF", SIM},
    {"SCHEMA_CREATE_TABLE_ORACLE", "system", SIM},
    {"FORMATDATE_ACCESS", "mm/dd/yyyy", SIM},
    {"FORMATTIME_ACCESS", "hh:mm:ss", SIM},
    {"FORMATTIMESTAMP_ACCESS", "mm/dd/yyyy hh:mm:ss", SIM},
    {"ATIVA_CONTROLE_USUARIO", "N", SIM},
    {"ATIVAR_SERVICE", "N", SIM},
    {"OWNER_TABLE_ORACLE", "N", SIM},
    {"FORMATDATE_SQLITE", "yyyy-mm-dd", SIM},
    {"FORMATTIME_SQLITE", "hh:mm:ss", SIM},
    {"FORMATDATETIME_SQLITE", "yyyy-mm-dd hh:nn:ss", SIM},
    {"ATIVAR_FORM_VARIAVEIS", "N", SIM},
    {"FORMATDATE_CSV", "YYYY-MM-DD", SIM},
    {"FORMATTIME_CSV", "HH:NN:SS", SIM},
    {"FORMATDATETIME_CSV", "YYYY-MM-DD HH:NN:SS", SIM},
    {"FORMATDATE_ODBC", "yyyy-mm-dd", SIM},
    {"FORMATTIME_ODBC", "hh:mm:ss", SIM},
    {"FORMATDATETIME_ODBC", "yyyy-mm-dd hh:nn:ss", SIM},
    {"BLKINS_DELIMINITADOR_SQLSVR", ";", NAO},
    {"FORMATDATE_MYSQL", "yyyy-mm-dd", NAO},
    {"FORMATTIME_MYSQL", "hh:mm:ss", NAO},
    {"FORMATTIMESTAMP_MYSQL", "yyyy-mm-dd hh:mm:ss", NAO},
    {"OWNER_TABLE_SYBASE_OR", "", NAO},
};

// Seeded defaults that earlier versions stored and that read back wrong in their target.
const struct {
    const char* nome;
    const char* antigo;
} kPadroesSubstituidos[] = {
    {"FORMATDATE_SQLITE", "mm/dd/yyyy"},
    {"FORMATDATETIME_SQLITE", "mm/dd/yyyy hh:mm:ss"},
    {"FORMATDATE_ODBC", "mm/dd/yyyy"},
    {"FORMATDATE_SQLSERVER", "mm/dd/yyyy"},
    {"FORMATDATETIME_SQLSERVER", "mm/dd/yyyy hh:mm:ss"},
};

// Firebird's codes for a duplicate in a unique index: the row is already there.
bool violacaoChaveUnica(const QSqlError& erro)
{
    const QString codigo = erro.nativeErrorCode();
    return codigo == QLatin1String("335544665") || codigo == QLatin1String("335544349");
}

// Runs one write with bound values as the script runner runs a knowledge-base write: in a
// transaction of its own when the connection has none open, reporting a failure itself.
// A duplicate of a unique key counts as done when duplicadoOk.
bool executarEscrita(DbConnection& conexao, UiHooks& ui, const QString& sql, const QVariantList& valores,
                     bool duplicadoOk)
{
    QSqlDatabase db = conexao.database();
    const bool propria = db.transaction();
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : valores)
            q.addBindValue(v);
        ok = q.exec();
    }
    QSqlError erro = q.lastError();
    q.finish();
    if (ok && propria && !db.commit()) {
        ok = false;
        erro = db.lastError();
    }
    if (!ok && propria)
        db.rollback();
    if (ok || (duplicadoOk && violacaoChaveUnica(erro)))
        return true;
    ui.mostrarErro(MensagemFalhaScript(erro.text()));
    return false;
}

QString texto(const char* t) { return QString::fromUtf8(t); }

}  // namespace

QString MensagemFalhaScript(const QString& erro)
{
    return QStringLiteral("Ocorreu o Seguinte erro ao Processar Script: ") + erro + QStringLiteral("\rOperação Cancelada.");
}

const QList<DefinicaoConfiguracao>& ConfiguracoesBaseConhecimento()
{
    static const QList<DefinicaoConfiguracao> lista = [] {
        QList<DefinicaoConfiguracao> l;
        for (const Linha& linha : kConfiguracoes)
            l << DefinicaoConfiguracao{texto(linha.nome), linha.padrao ? texto(linha.padrao) : QString(),
                                       linha.padrao == nullptr, linha.semeada};
        return l;
    }();
    return lista;
}

QString PadraoConfiguracao(const QString& nome)
{
    const QString procurado = nome.trimmed();
    for (const DefinicaoConfiguracao& d : ConfiguracoesBaseConhecimento())
        if (d.nome == procurado)
            return d.padraoPastaPrograma ? PastaPrograma() + QLatin1Char('/') : d.padrao;
    return {};
}

const QList<PadraoSubstituido>& PadroesSubstituidos()
{
    static const QList<PadraoSubstituido> lista = [] {
        QList<PadraoSubstituido> l;
        for (const auto& p : kPadroesSubstituidos)
            l << PadraoSubstituido{texto(p.nome), texto(p.antigo), PadraoConfiguracao(texto(p.nome))};
        return l;
    }();
    return lista;
}

QString GetConfiguracao(const QString& nome, const QString& padrao, DbConnection& conexao, UiHooks& ui)
{
    const QString nomeLimpo = nome.trimmed();
    {
        // Cast, so that a name longer than the column finds no row instead of failing.
        QSqlQuery q(conexao.database());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT FC.VESK_CONFIGURACAO_VALOR\n"
                                 "FROM VESK_CONFIGURACAO FC\n"
                                 "WHERE FC.VESK_CONFIGURACAO_NOME = CAST(? AS VARCHAR(8191))"));
        q.addBindValue(nomeLimpo);
        if (!q.exec())
            throw ErroBaseConhecimento(q.lastError().text());
        if (q.next())
            return q.value(0).toString().trimmed();
        if (q.lastError().isValid())
            throw ErroBaseConhecimento(q.lastError().text());
    }
    executarEscrita(conexao, ui,
                    QStringLiteral("INSERT INTO VESK_CONFIGURACAO (VESK_CONFIGURACAO_NOME, VESK_CONFIGURACAO_VALOR) "
                                   "VALUES (?, ?)"),
                    {nomeLimpo, padrao.trimmed()}, true);
    return padrao;
}

QString GetConfiguracao(const QString& nome, DbConnection& conexao, UiHooks& ui)
{
    return GetConfiguracao(nome, PadraoConfiguracao(nome), conexao, ui);
}

bool SetConfiguracao(const QString& nome, const QString& valor, DbConnection& conexao, UiHooks& ui)
{
    return executarEscrita(conexao, ui,
                    QStringLiteral("UPDATE VESK_CONFIGURACAO FC SET FC.VESK_CONFIGURACAO_VALOR = ? "
                                   "WHERE (FC.VESK_CONFIGURACAO_NOME = ?)"),
                    {valor.trimmed(), nome.trimmed()}, false);
}

void CriarConfiguracoesPadrao(DbConnection& conexao, UiHooks& ui)
{
    for (const DefinicaoConfiguracao& d : ConfiguracoesBaseConhecimento())
        if (d.semeada)
            GetConfiguracao(d.nome, PadraoConfiguracao(d.nome), conexao, ui);
}

LeitorConfiguracao LeitorConfiguracaoBase(DbConnection& conexao, UiHooks& ui)
{
    return [&conexao, &ui](const QString& nome, const QString& padrao) {
        return GetConfiguracao(nome, padrao, conexao, ui);
    };
}
