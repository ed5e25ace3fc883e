/*
 * Text helpers for the target's DDL. They recognise and unwrap generator messages and split a
 * script into statements. They pull an object's name out of a statement and derive a source
 * table's name on the target from the two kinds, the target's schema and the table prefix setting.
 * Settings are read through a LeitorConfiguracao callable; SemPrefixoTabelas wraps one so that the
 * prefix setting reads empty.
 */
#include "desktop/wizard/step4/ddl_destino_comum.h"

#include "common/connection/database_kind.h"
#include "dbaccess/dialect/qualified_names.h"

#include <QRegularExpression>

namespace {

const QString kPrefixo = QStringLiteral("PREFIXO_TABELAS_DEST");
const QChar kPonto = QLatin1Char('.');

// The word after the first whole keyword of the statement (letter case ignored).
QString palavraApos(const QString& comando, const QString& chave)
{
    // The keyword goes into the pattern unescaped and must match as a whole word; the capture
    // stops at whitespace, "(" or ";". Example: INDEX in create index IX_A on T(A) gives IX_A.
    static const QString modelo = QStringLiteral("\\b%1\\s+([^\\s(;]+)");
    const QRegularExpression re(modelo.arg(chave), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(comando);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool origemComSchema(const QString& tipo)
{
    return IsKind(tipo, DatabaseKind::SQLServer) || IsKind(tipo, DatabaseKind::PostgreSQL)
           || IsKind(tipo, DatabaseKind::Oracle) || TipoSybase(tipo);
}

bool destinoComSchema(const QString& tipo)
{
    return IsKind(tipo, DatabaseKind::SQLServer) || IsKind(tipo, DatabaseKind::PostgreSQL)
           || IsKind(tipo, DatabaseKind::Oracle);
}

}  // namespace

// Only a text starting with MSG counts, and the check is case-sensitive.
bool EhMensagemDDL(const QString& texto) { return texto.startsWith(QLatin1String("MSG")); }

QString TextoMensagemDDL(const QString& texto)
{
    // Example: "MSG no fields" gives "no fields"; a text with no space gives an empty string.
    const qsizetype branco = texto.indexOf(QLatin1Char(' '));
    return branco < 0 ? QString() : texto.mid(branco + 1);
}

QStringList DividirComandosDDL(const QString& texto, const QString& tipoDestino)
{
    // Splits on every semicolon, including any inside string literals, trims each piece and drops
    // the empty ones; e.g. "A; ;B" gives A; and B;, or A and B for an Oracle target.
    const bool oracle = IsKind(tipoDestino, DatabaseKind::Oracle);
    QStringList comandos;
    for (const QString& parte : texto.split(QLatin1Char(';'))) {
        const QString c = parte.trimmed();
        if (!c.isEmpty())
            comandos << (oracle ? c : c + QLatin1Char(';'));
    }
    return comandos;
}

QString NomeObjetoDDL(const QString& comando)
{
    // The keywords are tried in this order, so ADD CONSTRAINT FK_A FOREIGN KEY (X) gives FK_A; a
    // statement with none of them gives an empty name.
    for (const char* chave : {"CONSTRAINT", "KEY", "INDEX"}) {
        const QString nome = palavraApos(comando, QLatin1String(chave));
        if (!nome.isEmpty())
            return nome;
    }
    return {};
}

QString TipoObjetoIndice(const QString& comando)
{
    // CONSTRAINT anywhere in the statement, in any case, makes it a Unique.
    return comando.contains(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) ? QStringLiteral("Unique")
                                                                               : QStringLiteral("Index");
}

QString NomeTabelaDestinoDerivado(const QString& tipoOrigem, const QString& tipoDestino, const QString& tabela,
                                  const LeitorConfiguracao& configuracao)
{
    const QString nome = tabela.trimmed();
    QString base = nome;
    // Source kinds with schemas reduce the name through GetNomeTabelaSchema's option 2. A CSV
    // source drops everything from the first .CSV on, e.g. Clientes.csv gives Clientes. Other
    // kinds keep the trimmed name.
    if (origemComSchema(tipoOrigem)) {
        base = GetNomeTabelaSchema(tipoOrigem, nome, 2, configuracao);
    } else if (IsKind(tipoOrigem, DatabaseKind::CSV)) {
        const qsizetype csv = nome.indexOf(QLatin1String(".CSV"), 0, Qt::CaseInsensitive);
        if (csv >= 0)
            base = nome.left(csv);
    }

    QString qualificado = base;
    if (destinoComSchema(tipoDestino)) {
        const bool mesmoTipo = tipoOrigem == tipoDestino;
        // An Oracle target is qualified whenever the kind texts differ; SQL Server and PostgreSQL
        // targets are qualified unless the kinds are equal and the name already has a dot, e.g.
        // PostgreSQL to PostgreSQL with public.t stays public.t.
        const bool qualificar = IsKind(tipoDestino, DatabaseKind::Oracle) ? !mesmoTipo
                                                                           : !(mesmoTipo && base.contains(kPonto));
        if (qualificar)
            qualificado = GetNomeTabelaSchema(tipoDestino, base, 1, configuracao).trimmed() + base.trimmed();
    }

    // A blank prefix leaves the name as it is. An unqualified name gets the prefix in front, e.g.
    // prefix X_ and T gives X_T. A qualified name goes through GetNomeTabelaSchema's option 4.
    const QString prefixo = configuracao(kPrefixo, QString()).trimmed();
    if (prefixo.isEmpty())
        return qualificado;
    if (!qualificado.contains(kPonto))
        return prefixo + qualificado;
    return GetNomeTabelaSchema(tipoDestino, qualificado, 4, configuracao).trimmed();
}

LeitorConfiguracao SemPrefixoTabelas(LeitorConfiguracao configuracao)
{
    // The wrapped reader is moved into the lambda and lives as long as the returned one; the
    // prefix key, in any case, reads empty whatever its default, and every other key is passed
    // through.
    return [configuracao = std::move(configuracao)](const QString& nome, const QString& padrao) {
        if (nome.compare(kPrefixo, Qt::CaseInsensitive) == 0)
            return QString();
        return configuracao(nome, padrao);
    };
}
