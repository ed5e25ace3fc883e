/*
 * Splits table names at their first dot and, per database kind, decides the schema part and the
 * bare name. Settings read through the LeitorConfiguracao supply a default schema where the name
 * has none. GetNomeTabelaSchema computes both parts first and then returns one of them, or a
 * prefixed target name, according to modo.
 */
#include "dbaccess/dialect/qualified_names.h"

#include "common/connection/database_kind.h"
namespace {

const QChar kPonto = QLatin1Char('.');

// A setting value such as "dbo" becomes "dbo."; a value that already holds a dot anywhere is kept
// as it is.
QString comPonto(const QString& schema)
{
    return schema.contains(kPonto) ? schema : schema + kPonto;
}

QString configuracao(const LeitorConfiguracao& leitor, const char* nome, const char* padrao)
{
    return leitor(QLatin1String(nome), QLatin1String(padrao));
}

}  // namespace

// For "a.b.c" this gives "a", and ParteAposPonto gives "b.c"; a name without a dot gives an empty
// text here and the whole name there.
QString ParteAntesDoPonto(const QString& nome)
{
    const qsizetype ponto = nome.indexOf(kPonto);
    return ponto < 0 ? QString() : nome.left(ponto);
}

QString ParteAposPonto(const QString& nome)
{
    const qsizetype ponto = nome.indexOf(kPonto);
    return ponto < 0 ? nome : nome.mid(ponto + 1);
}

bool TipoSybase(const QString& tipo) { return tipo.startsWith(QLatin1String("SyBase")); }

// SQL Server is tested before the Sybase prefix. The results are single bits, so callers can OR
// several kinds into one mask.
unsigned OrigemQualificadaDoTipo(const QString& tipo)
{
    if (IsKind(tipo, DatabaseKind::SQLServer))
        return OrigemSQLServer;
    if (TipoSybase(tipo))
        return OrigemSybase;
    if (IsKind(tipo, DatabaseKind::PostgreSQL))
        return OrigemPostgreSQL;
    if (IsKind(tipo, DatabaseKind::Oracle))
        return OrigemOracle;
    return 0;
}

// For example, "\"Minha \"\"Tab\"\"\"" gives Minha "Tab". The quotes are checked on the trimmed
// text, but an unquoted name is returned untrimmed.
QString SemAspasIdentificador(const QString& nome)
{
    const QString t = nome.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('"')) || !t.endsWith(QLatin1Char('"')))
        return nome;
    QString interno = t.mid(1, t.size() - 2);
    interno.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return interno;
}

QString GetNomeTabelaSchema(const QString& tipo, const QString& tabela, int modo, const LeitorConfiguracao& leitor)
{
    // "The part after the schema" is read as the part after the first ".": the same text
    // whenever the schema came from the name, and never a cut into the name otherwise.
    const bool temPonto = tabela.contains(kPonto);
    const QString antes = ParteAntesDoPonto(tabela);
    const QString depois = ParteAposPonto(tabela);

    QString S, N;
    // For example, SQL Server with "vendas" and no setting gives S "dbo." and N "vendas".
    // PostgreSQL with "clientes" gives S "public." and N "public.clientes", because a schema taken
    // from a setting is prefixed to the bare name there. Oracle adds a schema only when
    // OWNER_TABLE_ORACLE is "S". Kinds outside these branches leave both parts empty.
    if (IsKind(tipo, DatabaseKind::SQLServer)) {
        S = antes;
        if (S.trimmed().isEmpty())
            S = comPonto(configuracao(leitor, "SCHEMA_CREATE_TABLE_SQLSERVER", "dbo"));
        N = temPonto ? depois : tabela;
    } else if (TipoSybase(tipo)) {
        S = antes;
        N = S.trimmed().isEmpty() ? tabela : depois;
    } else if (IsKind(tipo, DatabaseKind::PostgreSQL)) {
        S = antes;
        if (S.trimmed().isEmpty())
            S = comPonto(configuracao(leitor, "SCHEMA_CREATE_TABLE_POSTGRESQL", "public"));
        if (S.trimmed().isEmpty())
            N = tabela;
        else
            N = temPonto ? depois : S.trimmed() + tabela.trimmed();
    } else if (IsKind(tipo, DatabaseKind::Oracle)) {
        S = antes;
        if (S.trimmed().isEmpty() && configuracao(leitor, "OWNER_TABLE_ORACLE", "N") == QLatin1String("S"))
            S = comPonto(configuracao(leitor, "SCHEMA_CREATE_TABLE_ORACLE", "system"));
        N = temPonto ? depois : tabela;
    } else if (IsKind(tipo, DatabaseKind::Firebird) || IsKind(tipo, DatabaseKind::MySQL) || IsKind(tipo, DatabaseKind::Interbase)) {
        N = tabela;
    }

    switch (modo) {
    case 1: return S;
    case 2: return N;
    // Mode 3 ignores the kind entirely.
    case 3: return temPonto ? depois : tabela;
    // For example, with the prefix "X_", "dbo.vendas" gives "dbo.X_vendas". A name without a dot
    // gives "X_vendas" with no schema, even where mode 1 would supply a default one.
    case 4: {
        const QString P = configuracao(leitor, "PREFIXO_TABELAS_DEST", "").trimmed();
        if (!temPonto)
            return P + tabela.trimmed();
        const QString s = S.trimmed();
        return s + (s.contains(kPonto) ? QString() : QString(kPonto)) + P + depois.trimmed();
    }
    default: return {};
    }
}
