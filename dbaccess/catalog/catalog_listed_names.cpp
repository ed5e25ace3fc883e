#include "dbaccess/catalog/catalog_listed_names.h"

namespace {

const QChar kAspas = QLatin1Char('"');

bool entreAspas(const QString& t) { return t.size() >= 2 && t.startsWith(kAspas) && t.endsWith(kAspas); }

bool letraAscii(QChar c, bool maiuscula)
{
    return maiuscula ? (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) : (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool digitoAscii(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Firebird's regular identifier as it is stored: an upper-case letter, then upper-case
// letters, digits, "_" and "$".
bool identificadorRegularFirebird(const QString& nome)
{
    if (nome.isEmpty() || !letraAscii(nome.front(), true))
        return false;
    for (QChar c : nome)
        if (!letraAscii(c, true) && !digitoAscii(c) && c != QLatin1Char('_') && c != QLatin1Char('$'))
            return false;
    return true;
}

// A name PostgreSQL reads back unchanged when it is written bare: no upper-case letter,
// a letter or "_" first, then letters, digits, "_" and "$". Non-ASCII letters stay as
// written in unquoted names of a UTF-8 database.
bool identificadorSimplesPostgreSQL(const QString& nome)
{
    if (nome.isEmpty())
        return false;
    const QChar primeiro = nome.front();
    if (!(letraAscii(primeiro, false) || primeiro == QLatin1Char('_') || (primeiro.unicode() > 127 && primeiro.isLetter())))
        return false;
    for (QChar c : nome) {
        if (c.unicode() > 127) {
            if (!c.isLetter() || c.isUpper())
                return false;
        } else if (!letraAscii(c, false) && !digitoAscii(c) && c != QLatin1Char('_') && c != QLatin1Char('$')) {
            return false;
        }
    }
    return true;
}

// Letters, digits, "_" and "$", with a letter or "_" first; non-ASCII letters count as
// letters (both kinds accept them in unquoted names).
bool identificadorSimples(const QString& nome, bool digitoPrimeiro)
{
    if (nome.isEmpty())
        return false;
    bool soDigitos = true;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const QChar c = nome.at(i);
        const bool letra = letraAscii(c, true) || letraAscii(c, false) || (c.unicode() > 127 && c.isLetter());
        const bool digito = digitoAscii(c);
        if (!letra && !digito && c != QLatin1Char('_') && c != QLatin1Char('$'))
            return false;
        if (i == 0 && !digitoPrimeiro && (digito || c == QLatin1Char('$')))
            return false;
        soDigitos = soDigitos && digito;
    }
    return !soDigitos;
}

}  // namespace

QString NomeListadoMySQL(const QString& tabela)
{
    if (identificadorSimples(tabela, true))
        return tabela;
    QString interno = tabela;
    interno.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + interno + QLatin1Char('`');
}

QString NomeListadoSQLite(const QString& tabela)
{
    return identificadorSimples(tabela, false) ? tabela : IdentificadorEntreAspas(tabela);
}

QString IdentificadorEntreAspas(const QString& nome)
{
    QString interno = nome;
    interno.replace(kAspas, QStringLiteral("\"\""));
    return kAspas + interno + kAspas;
}

QString NomeListadoFirebird(const QString& linha)
{
    const QString t = linha.trimmed();
    // The statement quotes exactly the names that differ from their upper-case form, so a
    // quoted row whose inside is not all upper case is one of those: its inside is the name.
    if (entreAspas(t)) {
        const QString interno = t.mid(1, t.size() - 2);
        if (interno.toUpper() != interno)
            return IdentificadorEntreAspas(interno);
    }
    return identificadorRegularFirebird(t) ? t : IdentificadorEntreAspas(t);
}

QString NomeListadoPostgreSQL(const QString& schema, const QString& tabela)
{
    const QString s = schema.trimmed();
    const QString primeiro = tabela.left(1);
    const bool aspasTabela = primeiro == primeiro.toUpper() || !identificadorSimplesPostgreSQL(tabela);
    return (identificadorSimplesPostgreSQL(s) ? s : IdentificadorEntreAspas(s)) + QLatin1Char('.')
         + (aspasTabela ? IdentificadorEntreAspas(tabela) : tabela);
}

QStringList NomesListadosCSV(const QStringList& tabelas)
{
    QStringList nomes;
    for (QString nome : tabelas) {
        nome.replace(QLatin1Char('#'), QLatin1Char('.'));
        if (nome.toUpper().contains(QLatin1String(".CSV")))
            nomes << nome;
    }
    return nomes;
}

QStringList NomesListadosSybase(const QStringList& tabelas, const QString& owner)
{
    QString prefixo = owner.trimmed();
    if (!prefixo.isEmpty() && !prefixo.contains(QLatin1Char('.')))
        prefixo += QLatin1Char('.');
    QStringList nomes;
    for (const QString& nome : tabelas)
        nomes << prefixo + nome;
    return nomes;
}
