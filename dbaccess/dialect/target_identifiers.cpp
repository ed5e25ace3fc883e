/*
 * Writes the names of tables, columns and objects for the SQL each target kind receives, and turns
 * listed names into the form the kind's catalogue holds. Each kind name maps to one row of kRegras
 * through regraDe. formaDoNome weighs a name against that row's reserved list, the word shape and
 * any letters beyond ASCII to choose its case and whether it needs quotes; escrever or entreAspas
 * then applies that choice. NomeObjetoDestino also shortens names past the row's byte limit with a
 * hash suffix. partesListadas splits listed names at dots outside quotes, and NomeNoCatalogo and
 * exato match each part to its catalogue form.
 */
#include "dbaccess/dialect/target_identifiers.h"

#include <QCryptographicHash>

#include <array>

namespace {

// How naCaixa folds a name's letters; Mantida leaves the text as it is.
enum class Caixa { Mantida, Minuscula, Maiuscula };

// Selects the reserved list that reservadasDe returns; the Firebird and Interbase rows share one.
enum class Lista { Firebird, SQLServer, MySQL, PostgreSQL, Oracle, SQLite };

// The keyword lists of PostgreSQL and Oracle serve the editors and hold every keyword
// (ID, NAME, DATA, VALUE ...); these kinds refuse only their reserved words as bare names.
constexpr const char* kReservadasPostgreSQL[] = {
    "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "AUTHORIZATION", "BINARY", "BOTH",
    "CASE", "CAST", "CHECK", "COLLATE", "COLLATION", "COLUMN", "CONCURRENTLY", "CONSTRAINT", "CREATE", "CROSS",
    "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "CURRENT_USER", "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END", "EXCEPT", "FALSE", "FETCH", "FOR",
    "FOREIGN", "FREEZE", "FROM", "FULL", "GRANT", "GROUP", "HAVING", "ILIKE", "IN", "INITIALLY", "INNER", "INTERSECT",
    "INTO", "IS", "ISNULL", "JOIN", "LATERAL", "LEADING", "LEFT", "LIKE", "LIMIT", "LOCALTIME", "LOCALTIMESTAMP",
    "NATURAL", "NOT", "NOTNULL", "NULL", "OFFSET", "ON", "ONLY", "OR", "ORDER", "OUTER", "OVERLAPS", "PLACING",
    "PRIMARY", "REFERENCES", "RETURNING", "RIGHT", "SELECT", "SESSION_USER", "SIMILAR", "SOME", "SYMMETRIC",
    "SYSTEM_USER", "TABLE", "TABLESAMPLE", "THEN", "TO", "TRAILING", "TRUE", "UNION", "UNIQUE", "USER", "USING",
    "VARIADIC", "VERBOSE", "WHEN", "WHERE", "WINDOW", "WITH",
};
constexpr const char* kReservadasOracle[] = {
    "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY", "CHAR", "CHECK", "CLUSTER",
    "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE", "CURRENT", "DATE", "DECIMAL", "DEFAULT", "DELETE", "DESC",
    "DISTINCT", "DROP", "ELSE", "EXCLUSIVE", "EXISTS", "FILE", "FLOAT", "FOR", "FROM", "GRANT", "GROUP", "HAVING",
    "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INSERT", "INTEGER", "INTERSECT", "INTO", "IS",
    "LEVEL", "LIKE", "LOCK", "LONG", "MAXEXTENTS", "MINUS", "MLSLABEL", "MODE", "MODIFY", "NOAUDIT", "NOCOMPRESS", "NOT",
    "NOWAIT", "NULL", "NUMBER", "OF", "OFFLINE", "ON", "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PRIOR", "PUBLIC",
    "RAW", "RENAME", "RESOURCE", "REVOKE", "ROW", "ROWID", "ROWNUM", "ROWS", "SELECT", "SESSION", "SET", "SHARE", "SIZE",
    "SMALLINT", "START", "SUCCESSFUL", "SYNONYM", "SYSDATE", "TABLE", "THEN", "TO", "TRIGGER", "UID", "UNION", "UNIQUE",
    "UPDATE", "USER", "VALIDATE", "VALUES", "VARCHAR", "VARCHAR2", "VIEW", "WHENEVER", "WHERE", "WITH",
};

// N comes from the array, so each constexpr table is copied whole, every entry read as Latin-1.
template <std::size_t N>
QStringList listaDe(const char* const (&palavras)[N])
{
    QStringList lista;
    for (const char* p : palavras)
        lista << QLatin1String(p);
    return lista;
}

// One row per target kind that generated DDL names things for.
struct RegraIdentificadores {
    // Matched exactly against the kind name by regraDe.
    const char* tipo;
    // The opening and closing identifier quotes; entreAspas doubles the closing one inside a name.
    QChar abre;
    QChar fecha;
    Caixa caixaGuardada;       // case the kind stores bare names in (ASCII letters)
    Caixa caixaReservada;      // case of a reserved word inside the quotes
    Caixa caixaNaoAscii;       // case of a word with letters beyond ASCII
    bool naoAsciiSemAspas;     // such a word may stand bare
    bool sublinhadoPrimeiro;   // a bare name may begin with "_"
    // 0 means no limit, and NomeObjetoDestino then never shortens.
    int limiteBytes;           // longest constraint or index name, in UTF-8 bytes
    Lista reservadas;
};

// The Firebird and Interbase rows are alike. MySQL quotes with backticks and the others with
// double quotes; PostgreSQL lowers bare names, while Firebird, Interbase and Oracle raise them.
constexpr std::array<RegraIdentificadores, 7> kRegras{{
    {"Firebird", u'"', u'"', Caixa::Maiuscula, Caixa::Mantida, Caixa::Maiuscula, false, false, 31, Lista::Firebird},
    {"Interbase", u'"', u'"', Caixa::Maiuscula, Caixa::Mantida, Caixa::Maiuscula, false, false, 31, Lista::Firebird},
    {"SQLServer", u'"', u'"', Caixa::Mantida, Caixa::Mantida, Caixa::Mantida, true, true, 128, Lista::SQLServer},
    {"MySQL", u'`', u'`', Caixa::Mantida, Caixa::Mantida, Caixa::Mantida, true, true, 64, Lista::MySQL},
    {"PostgreSQL", u'"', u'"', Caixa::Minuscula, Caixa::Minuscula, Caixa::Minuscula, true, true, 63, Lista::PostgreSQL},
    {"Oracle", u'"', u'"', Caixa::Maiuscula, Caixa::Maiuscula, Caixa::Maiuscula, true, false, 30, Lista::Oracle},
    {"SQLite", u'"', u'"', Caixa::Mantida, Caixa::Mantida, Caixa::Mantida, true, true, 0, Lista::SQLite},
}};

// Case-sensitive, so postgresql or POSTGRESQL finds no rule, and callers then skip the kind's
// rules.
const RegraIdentificadores* regraDe(const QString& tipo)
{
    for (const RegraIdentificadores& r : kRegras)
        if (tipo == QLatin1String(r.tipo))
            return &r;
    return nullptr;
}

// The lists never change: each is made ready once, on first use.
const PalavrasReservadas& reservadasDe(Lista lista)
{
    // All six lists are built on the first call, whichever one it asks for; C++ runs each static's
    // initialization once, even across threads.
    static const PalavrasReservadas firebird(GetPalavrasReservadasFirebird());
    static const PalavrasReservadas sqlServer(GetPalavrasReservadasSQLServer());
    static const PalavrasReservadas mysql(GetPalavrasReservadasMySQL());
    static const PalavrasReservadas postgres(listaDe(kReservadasPostgreSQL));
    static const PalavrasReservadas oracle(listaDe(kReservadasOracle));
    static const PalavrasReservadas sqlite(GetPalavrasReservadasSQLite());
    switch (lista) {
    case Lista::Firebird: return firebird;
    case Lista::SQLServer: return sqlServer;
    case Lista::MySQL: return mysql;
    case Lista::PostgreSQL: return postgres;
    case Lista::Oracle: return oracle;
    case Lista::SQLite: break;
    }
    return sqlite;
}

// Letters beyond ASCII count when QChar::isLetter says so; digits beyond ASCII are not digits
// here.
bool letraAscii(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool digitoAscii(QChar c) { return c >= u'0' && c <= u'9'; }
bool letra(QChar c) { return letraAscii(c) || (c.unicode() > 127 && c.isLetter()); }

// Letters (any script), digits, "_" and "$", beginning with a letter (or "_" where the
// kind allows it).
bool palavra(const QString& nome, bool sublinhadoPrimeiro)
{
    if (nome.isEmpty())
        return false;
    const QChar primeiro = nome.front();
    // Digits and $ may follow but never lead, so 1A and $X need quotes; _ID is a word only where
    // the kind allows a leading underscore.
    if (!letra(primeiro) && !(sublinhadoPrimeiro && primeiro == u'_'))
        return false;
    for (QChar c : nome)
        if (!letra(c) && !digitoAscii(c) && c != u'_' && c != u'$')
            return false;
    return true;
}

bool soAscii(const QString& nome)
{
    for (QChar c : nome)
        if (c.unicode() > 127)
            return false;
    return true;
}

QString naCaixa(const QString& nome, Caixa caixa)
{
    switch (caixa) {
    case Caixa::Minuscula: return nome.toLower();
    case Caixa::Maiuscula: return nome.toUpper();
    case Caixa::Mantida: break;
    }
    return nome;
}

// The closing quote is doubled inside, so on MySQL a`b becomes `a``b`.
QString entreAspas(const QString& nome, QChar abre, QChar fecha)
{
    QString interno = nome;
    interno.replace(fecha, QString(2, fecha));
    return abre + interno + fecha;
}

// The text of a name inside or without quotes, before the quotes are put around it.
struct Forma {
    QString texto;
    bool aspas = false;
};

// Tests run in order: reserved word, word shape, plain ASCII, then letters beyond ASCII. On
// Firebird, Ação (not on the list) is a word beyond ASCII, so it is upper-cased to AÇÃO and
// quoted; on PostgreSQL it becomes ação, bare. Data Nasc is no word and is quoted as typed.
Forma formaDoNome(const QString& nome, const RegraIdentificadores& regra)
{
    if (reservadasDe(regra.reservadas).contem(nome))
        return {naCaixa(nome, regra.caixaReservada), true};
    if (!palavra(nome, regra.sublinhadoPrimeiro))
        return {nome, true};
    // A plain ASCII word is left bare and unfolded; the kind folds it as it stores it.
    if (soAscii(nome))
        return {nome, false};
    return {naCaixa(nome, regra.caixaNaoAscii), !regra.naoAsciiSemAspas};
}

QString escrever(const Forma& forma, const RegraIdentificadores& regra)
{
    return forma.aspas ? entreAspas(forma.texto, regra.abre, regra.fecha) : forma.texto;
}

// The longest start of the name that fits the bytes, then "_" and eight hex digits.
QString encurtar(const QString& nome, int limiteBytes)
{
    // The hash covers the whole name in UTF-8, and only its first eight hex digits are kept,
    // upper-cased. With limit 31, espaco is 31 - 1 - 8 = 22 bytes for the start, so the result is
    // at most 31 bytes.
    const QByteArray digest = QCryptographicHash::hash(nome.toUtf8(), QCryptographicHash::Md5).toHex().left(8).toUpper();
    const int espaco = limiteBytes - 1 - int(digest.size());
    QString inicio;
    int bytes = 0;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        // Never split a surrogate pair: take it whole or not at all.
        const qsizetype largura = nome.at(i).isHighSurrogate() && i + 1 < nome.size() ? 2 : 1;
        // Bytes are counted in UTF-8, so Ç takes two; a high surrogate at the very end is taken
        // alone.
        const int b = int(nome.mid(i, largura).toUtf8().size());
        if (bytes + b > espaco)
            break;
        inicio += nome.mid(i, largura);
        bytes += b;
        // Steps over the low surrogate already taken with its pair.
        i += largura - 1;
    }
    return inicio + QLatin1Char('_') + QString::fromLatin1(digest);
}

// Looks only at the first and last characters, pairing "…", `…` and […]; a single character is
// never counted as quoted.
bool todoEntreAspas(const QString& t)
{
    if (t.size() < 2)
        return false;
    const QChar a = t.front();
    const QChar f = t.back();
    return (a == u'"' && f == u'"') || (a == u'`' && f == u'`') || (a == u'[' && f == u']');
}

}  // namespace

// Undoes the doubling of the closing character: [a]]b] gives a]b and "x""y" gives x"y; any other
// text comes back trimmed.
QString NomeSemAspas(const QString& nome)
{
    const QString t = nome.trimmed();
    if (!todoEntreAspas(t))
        return t;
    const QChar fecha = t.back();
    QString interno = t.mid(1, t.size() - 2);
    interno.replace(QString(2, fecha), QString(fecha));
    return interno;
}

// Empty names, and names of kinds without a rule, come back trimmed. Others take formaDoNome's
// quotes and case but are never shortened.
QString NomeColunaDestino(const QString& nome, const QString& tipoDestino)
{
    const QString n = nome.trimmed();
    const RegraIdentificadores* regra = regraDe(tipoDestino);
    if (!regra || n.isEmpty())
        return n;
    return escrever(formaDoNome(n, *regra), *regra);
}

// Splits at every comma and joins with a comma and a blank, so a,b gives a, b.
QString ListaColunasDestino(const QString& colunas, const QString& tipoDestino)
{
    if (colunas.trimmed().isEmpty())
        return colunas.trimmed();
    QStringList nomes;
    for (const QString& c : colunas.split(QLatin1Char(',')))
        nomes << NomeColunaDestino(c, tipoDestino);
    return nomes.join(QStringLiteral(", "));
}

QString NomeTabelaDestino(const QString& prefixo, const QString& nome, const QString& tipoDestino)
{
    const QString P = prefixo.trimmed();
    const QString t = nome.trimmed();
    // An unquoted name with a dot counts as already qualified and only gets the prefix glued on:
    // X_ with dbo.T gives X_dbo.T. Otherwise the quotes go, the prefix joins, and the whole is
    // written as one name.
    if (!todoEntreAspas(t) && t.contains(QLatin1Char('.')))
        return P + t;
    return NomeColunaDestino(P + NomeSemAspas(t), tipoDestino);
}

QString NomeObjetoDestino(const QString& nome, const QString& tipoDestino)
{
    const QString n = NomeSemAspas(nome);
    const RegraIdentificadores* regra = regraDe(tipoDestino);
    if (!regra || n.isEmpty())
        return n;
    Forma forma = formaDoNome(n, *regra);
    // The limit is checked on the folded text without quotes. A shortened name goes through
    // formaDoNome again, since it may now need other quoting; on Oracle (30), a 40-byte name keeps
    // 21 bytes, then _ and eight hex digits.
    if (regra->limiteBytes > 0 && forma.texto.toUtf8().size() > regra->limiteBytes)
        forma = formaDoNome(encurtar(forma.texto, regra->limiteBytes), *regra);
    return escrever(forma, *regra);
}

// On PostgreSQL clientes stays bare while Clientes is quoted, since lowering changes it. On
// Firebird CLIENTES is bare and Clientes quoted; on SQL Server a plain ASCII word off the list
// stays bare.
QString NomeExatoDestino(const QString& nome, const QString& tipo)
{
    const QString n = nome.trimmed();
    const RegraIdentificadores* regra = regraDe(tipo);
    if (!regra || n.isEmpty())
        return n;
    const Forma forma = formaDoNome(n, *regra);
    // Stored as the bare form would be: a plain word whose folded form is the name itself.
    const bool bare = !forma.aspas && forma.texto == n && naCaixa(n, regra->caixaGuardada) == n;
    return bare ? n : entreAspas(n, regra->abre, regra->fecha);
}

namespace {

// The parts of a listed name between the "." that stand outside identifier quotes.
QStringList partesListadas(const QString& nome)
{
    QStringList partes;
    QString atual;
    QChar fecha;
    for (const QChar c : nome) {
        if (!fecha.isNull()) {
            atual += c;
            if (c == fecha)
                fecha = QChar();   // a doubled quote closes and opens again: the text stays whole
            continue;
        }
        if (c == u'.') {
            partes << atual;
            atual.clear();
            continue;
        }
        if (c == u'"' || c == u'`')
            fecha = c;
        else if (c == u'[')
            fecha = u']';
        atual += c;
    }
    partes << atual;
    return partes;
}

// NomeExatoDestino without trimming: a quoted name keeps the blanks the catalogue holds.
QString exato(const QString& n, const RegraIdentificadores& regra)
{
    const Forma forma = formaDoNome(n, regra);
    const bool bare = !forma.aspas && forma.texto == n && naCaixa(n, regra.caixaGuardada) == n;
    return bare ? n : entreAspas(n, regra.abre, regra.fecha);
}

}  // namespace

// Unlike palavra, a part may start with a digit or $. dbo.Clientes passes, while Clientes C (a
// blank), @VAR, or a.. (an empty part) fails.
bool TemFormaDeNomeListado(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    for (const QString& parte : partesListadas(t)) {
        const QString p = parte.trimmed();
        if (p.isEmpty())
            return false;
        if (todoEntreAspas(p))
            continue;
        for (QChar c : p)
            if (!letra(c) && !digitoAscii(c) && c != u'_' && c != u'$')
                return false;
    }
    return true;
}

// Empty text gives no parts. A bare part is folded as the kind stores it and a quoted one is
// unquoted, so dbo."Ped" on Firebird gives DBO and Ped.
QStringList PartesListadasNoCatalogo(const QString& listado, const QString& tipo)
{
    const QString t = listado.trimmed();
    if (t.isEmpty())
        return {};
    QStringList nomes;
    for (const QString& parte : partesListadas(t)) {
        const QString p = parte.trimmed();
        if (p.isEmpty())
            return {t};   // no name the listings give: one part, as it came
        nomes << (todoEntreAspas(p) ? NomeSemAspas(p) : NomeNoCatalogo(p, tipo));
    }
    return nomes;
}

// On PostgreSQL a part written `clientes` or [clientes] comes back bare as clientes, while
// "Clientes" stays quoted.
QString NomeListadoExato(const QString& listado, const QString& tipo)
{
    const QString t = listado.trimmed();
    const RegraIdentificadores* regra = regraDe(tipo);
    if (!regra || t.isEmpty())
        return t;
    const QStringList partes = partesListadas(t);
    const QStringList nomes = PartesListadasNoCatalogo(t, tipo);
    // An empty part makes the catalogue list one whole text, so the counts differ and the name is
    // returned as it came.
    if (nomes.size() != partes.size())
        return t;
    QStringList escritas;
    for (int i = 0; i < nomes.size(); ++i) {
        const QString p = partes.at(i).trimmed();
        const QString escrito = exato(nomes.at(i), *regra);
        // A bare part that stands bare stays as it was written (CLIENTES on PostgreSQL is
        // clientes either way); one that cannot (a reserved word) is written quoted.
        escritas << (!todoEntreAspas(p) && escrito == nomes.at(i) ? p : escrito);
    }
    return escritas.join(QLatin1Char('.'));
}

// Only ASCII letters are folded, one at a time; letters beyond ASCII and other characters stay.
// Clientes gives clientes on PostgreSQL and stays Clientes on SQL Server.
QString NomeNoCatalogo(const QString& nome, const QString& tipo)
{
    const QString t = nome.trimmed();
    if (todoEntreAspas(t))
        return NomeSemAspas(t);
    const RegraIdentificadores* regra = regraDe(tipo);
    if (!regra)
        return t;
    QString n = t;
    for (QChar& c : n)
        if (letraAscii(c))
            c = naCaixa(QString(c), regra->caixaGuardada).front();
    return n;
}

QString NomeColunaGravacao(const QString& nome, const QString& tipoDestino, const PalavrasReservadas& reservadas)
{
    const QString n = nome.trimmed();
    // The caller's list comes first, with its own quoting, before the kind is even looked up.
    if (reservadas.contem(n))
        return reservadas.citar(n);
    const RegraIdentificadores* regra = regraDe(tipoDestino);
    if (!regra || n.isEmpty() || todoEntreAspas(n))
        return n;
    // Only names the kind refuses bare are quoted (a name typed with its quotes stays as
    // typed): a statement that worked stays the same.
    if (!palavra(n, true) || (!soAscii(n) && !regra->naoAsciiSemAspas))
        return entreAspas(n, regra->abre, regra->fecha);
    return n;
}

QString NomeColunaGravacaoCatalogo(const QString& campo, const QString& coluna, const QString& tipoDestino,
                                   const PalavrasReservadas& reservadas)
{
    // Without a catalogue column, the field name is written the usual way.
    if (coluna.isEmpty())
        return NomeColunaGravacao(campo, tipoDestino, reservadas);
    const RegraIdentificadores* regra = regraDe(tipoDestino);
    // Only for kinds that fold bare names: a catalogue column whose bare form would fold to
    // something else, such as Nome on PostgreSQL, is written quoted as "Nome", while nome falls
    // through.
    if (regra && regra->caixaGuardada != Caixa::Mantida) {
        const QString escrito = exato(coluna, *regra);
        if (escrito != coluna)
            return escrito;
    }
    return NomeColunaGravacao(coluna, tipoDestino, reservadas);
}

QString ListaColunasNoDestino(const QString& colunas, const QString& tabela, const QString& tipoDestino,
                              const ColunaNoCatalogoDestino& noCatalogo)
{
    const RegraIdentificadores* regra = regraDe(tipoDestino);
    // Kinds that keep case, an empty list or a missing lookup take the plain route of
    // ListaColunasDestino.
    if (!noCatalogo || !regra || regra->caixaGuardada == Caixa::Mantida || colunas.trimmed().isEmpty())
        return ListaColunasDestino(colunas, tipoDestino);
    QStringList nomes;
    for (const QString& c : colunas.split(QLatin1Char(','))) {
        const QString coluna = noCatalogo(tabela, c.trimmed());
        // Each column is looked up by table and trimmed name. An empty answer falls back to the
        // column's own writing; any other answer takes the catalogue name's exact form.
        nomes << (coluna.isEmpty() ? NomeColunaDestino(c, tipoDestino) : exato(coluna, *regra));
    }
    return nomes.join(QStringLiteral(", "));
}

QString NomeCampoConsulta(const QString& nome, const QString& tipo)
{
    const QString n = nome.trimmed();
    const RegraIdentificadores* regra = regraDe(tipo);
    if (!regra || n.isEmpty() || todoEntreAspas(n))
        return n;
    bool maiuscula = false;
    bool minuscula = false;
    for (QChar c : n) {
        maiuscula = maiuscula || (c >= u'A' && c <= u'Z');
        minuscula = minuscula || (c >= u'a' && c <= u'z');
    }
    // On a kind that folds, mixed ASCII case is quoted so that it survives: on PostgreSQL
    // NomeCliente is quoted, while NOMECLIENTE stays bare.
    const bool caixaMista = regra->caixaGuardada != Caixa::Mantida && maiuscula && minuscula;
    if (reservadasDe(regra->reservadas).contem(n) || !palavra(n, regra->sublinhadoPrimeiro) || caixaMista
        || (!soAscii(n) && !regra->naoAsciiSemAspas))
        return entreAspas(n, regra->abre, regra->fecha);
    return n;
}
