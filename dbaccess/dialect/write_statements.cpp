/*
 * Builds the per-record write statements of a mapped table for a target kind. MontarSQLGravacao
 * gives the pieces of a mapping (head, target list, source list, CASE list) from its converted
 * fields in position order; FormaGravacao works out once per table the head, the exact table name,
 * each field's written column name and the MATCHING or ON DUPLICATE KEY list. RegistroGravacao
 * gathers one record's values, SET items and key conditions through incluirCampo and
 * incluirCondicao, and comando joins them by mode: 1 and 2 plain INSERT, 3 insert-or-update in the
 * kind's form, 4 UPDATE.
 */
#include "dbaccess/dialect/write_statements.h"

#include "common/connection/database_kind.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <algorithm>

namespace {

const QString CR = QStringLiteral("\r");
const QString kSeparador = QStringLiteral(", ");

// Lists grow the way the statements were always written: the separator goes before an
// item only when the list so far is not empty (a blank first name leaves no separator).
void anexar(QString& lista, const QString& item, const QString& separador = kSeparador)
{
    if (!lista.isEmpty())
        lista += separador;
    lista += item;
}

// Only fields whose converte is exactly "S" take part; stable_sort keeps mapping order among
// fields of equal posicao.
std::vector<CampoGravacao> camposConvertidos(const TabelaGravacao& tabela)
{
    std::vector<CampoGravacao> campos;
    for (const CampoGravacao& c : tabela.campos)
        if (c.converte == QLatin1String("S"))
            campos.push_back(c);
    std::stable_sort(campos.begin(), campos.end(),
                     [](const CampoGravacao& a, const CampoGravacao& b) { return a.posicao < b.posicao; });
    return campos;
}

struct Cabecalho {
    const char* tipo;    // nullptr: any kind
    const char* inicio;  // text before the table name
};

// Head start of mode 3 per target kind; every other kind writes a plain INSERT.
constexpr Cabecalho kCabecalhosModo3[] = {
    {"Firebird", "UPDATE OR INSERT INTO "},
    {"SQLite", "INSERT OR REPLACE INTO "},
};

// Mode 3 takes the kind's exact row from kCabecalhosModo3, else a plain INSERT, and comando adds
// the kind's update tail; mode 4 opens an UPDATE whose SET items come per record; any other mode
// gives an empty head.
QString inicioCabeca(int modo, const QString& tabela, const QString& tipoDestino)
{
    switch (modo) {
    case 1:
    case 2: return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (");
    case 3:
        for (const Cabecalho& c : kCabecalhosModo3)
            if (tipoDestino == QLatin1String(c.tipo))
                return QLatin1String(c.inicio) + tabela + QStringLiteral(" (");
        return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (");
    case 4: return QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ");
    default: return {};
    }
}

}  // namespace

// tipoLista picks the piece: 1 the head, 2 the target names, 3 the source expressions, 4 the CASE
// expressions; any other value, or a table without converted fields, gives empty.
QString MontarSQLGravacao(const TabelaGravacao& tabela, int tipoLista, const QString& tipoDestino)
{
    const std::vector<CampoGravacao> campos = camposConvertidos(tabela);
    if (campos.empty())
        return {};
    // The linked name as the target's list gives it, written exactly (a table named order
    // or "Clientes" is that table).
    const QString nomeTabela = NomeListadoExato(tabela.tabelaDestino, tipoDestino);
    const PalavrasReservadas reservadas =
        PalavrasReservadas::DoTipo(tipoDestino, UsoPalavrasReservadas::GravacaoRegistro);

    QString colunas, destinos, origens, casos;
    for (const CampoGravacao& c : campos) {
        const QString destino = c.destino.trimmed();
        const QString origem = c.origem.trimmed();
        anexar(colunas, NomeColunaGravacaoCatalogo(destino, c.coluna.trimmed(), tipoDestino, reservadas));
        anexar(destinos, destino);
        anexar(origens, origem);
        // Source A.X becomes CASE WHEN A.X = '¨' THEN NULL ELSE A.X END, so a value equal to that
        // text is written as NULL.
        anexar(casos, QStringLiteral("CASE WHEN ") + origem + QStringLiteral(" = ") + QStringLiteral("'¨'")
                          + QStringLiteral(" THEN NULL ELSE ") + origem + QStringLiteral(" END"));
    }

    switch (tipoLista) {
    case 1: {
        const QString inicio = inicioCabeca(tabela.modo, nomeTabela, tipoDestino);
        // Only the INSERT heads are closed with the column list; mode 4's head ends at SET.
        if (tabela.modo >= 1 && tabela.modo <= 3)
            return inicio + colunas + QLatin1Char(')');
        return inicio;
    }
    case 2: return destinos;
    case 3: return origens;
    case 4: return casos;
    default: return {};
    }
}

FormaGravacao::FormaGravacao(const TabelaGravacao& tabela, const QString& tipoDestino)
    : modo_(tabela.modo),
      tabela_(NomeListadoExato(tabela.tabelaDestino, tipoDestino)),
      tipoDestino_(tipoDestino),
      cabeca_(MontarSQLGravacao(tabela, 1, tipoDestino)),
      campos_(camposConvertidos(tabela)),
      reservadas_(PalavrasReservadas::DoTipo(tipoDestino, UsoPalavrasReservadas::GravacaoRegistro))
{
    // Maps each trimmed target name to the spelling the head's column list used, so SET, WHERE and
    // MATCHING name the column exactly as the INSERT does.
    for (const CampoGravacao& c : campos_)
        nomesEscritos_.insert(c.destino.trimmed(),
                              NomeColunaGravacaoCatalogo(c.destino, c.coluna.trimmed(), tipoDestino_, reservadas_));
    const bool firebird = IsKind(tipoDestino_, DatabaseKind::Firebird);
    const bool mysql = IsKind(tipoDestino_, DatabaseKind::MySQL);
    // Only match fields enter listaMatch_: Firebird lists their names for MATCHING, MySQL writes
    // name = VALUES(name) and a CR for ON DUPLICATE KEY UPDATE; other kinds leave it empty.
    for (const CampoGravacao& c : campos_) {
        if (!c.match)
            continue;
        const QString nome = nomeNoComando(c.destino);
        if (firebird)
            anexar(listaMatch_, nome);
        else if (mysql)
            anexar(listaMatch_, nome + QStringLiteral(" = VALUES(") + nome + QStringLiteral(")") + CR);
    }
}

QStringList FormaGravacao::camposRecebem() const
{
    QStringList nomes;
    for (const CampoGravacao& c : campos_)
        nomes << c.destino.trimmed().toUpper();
    return nomes;
}

QString FormaGravacao::nomeNoComando(const QString& destino) const
{
    // Quoted by the same rule as the column list of the head: a reserved word left bare
    // in MATCHING, SET or WHERE makes the server refuse every record, a column written
    // otherwise than the head writes it names another one.
    const auto i = nomesEscritos_.constFind(destino.trimmed());
    // A name outside the converted fields falls back to NomeColunaGravacao without a catalogue
    // name.
    return i != nomesEscritos_.constEnd() ? *i : NomeColunaGravacao(destino, tipoDestino_, reservadas_);
}

// Every field adds its value to VALUES whatever the mode. Mode 3 sends a non-key match field to
// SET and a key field to WHERE; mode 4 sends key fields to WHERE and all others to SET.
void RegistroGravacao::incluirCampo(const CampoGravacao& campo, const QString& valor)
{
    const int modo = forma_.modo();
    if (modo == 3) {
        if (campo.match && !campo.chave)
            incluirAtualizacao(campo.destino, valor);
        else if (campo.chave)
            incluirChave(campo.destino, valor);
    } else if (modo == 4) {
        if (campo.chave)
            incluirChave(campo.destino, valor);
        else
            incluirAtualizacao(campo.destino, valor);
    }
    incluirValor(valor);
}

// Blank conditions are dropped so they leave no empty line in the joined text.
void RegistroGravacao::incluirCondicao(const QString& condicao)
{
    if (!condicao.isEmpty())
        condicoes_ << condicao;
}

void RegistroGravacao::incluirValor(const QString& valor) { valores_ << valor; }

void RegistroGravacao::incluirAtualizacao(const QString& destino, const QString& valor)
{
    atualizacoes_ << forma_.nomeNoComando(destino) + QStringLiteral(" = ") + valor;
}

void RegistroGravacao::incluirChave(const QString& destino, const QString& valor)
{
    chaves_ << forma_.nomeNoComando(destino) + QStringLiteral(" = ") + valor;
}

// Gives $$ when the body holds none, else the first of $ostravelt$, $ostravelt1$, $ostravelt2$ and
// so on that the body does not hold.
QString EtiquetaDolarLivre(const QString& corpo)
{
    if (!corpo.contains(QStringLiteral("$$")))
        return QStringLiteral("$$");
    // The body cannot hold more distinct tags than it has characters: this ends.
    for (qsizetype n = 0;; ++n) {
        const QString etiqueta = n == 0 ? QStringLiteral("$ostravelt$") : QStringLiteral("$ostravelt%1$").arg(n);
        if (!corpo.contains(etiqueta))
            return etiqueta;
    }
}

namespace {

// Modes 1 and 2, every record of a table: "head CR VALUES(v1, v2, ...)" written straight
// into one text of its final length.
QString insercaoSimples(const QString& cabeca, const QStringList& valores, bool terminador)
{
    // The length is counted first; head "INSERT INTO T (A, B)" (20) with values 1 and 'x' gives 20
    // + 1 CR + 8 for " VALUES(" + 4 + 2 for one separator + 1 + 1 for ";" = 37.
    const QStringView h = QStringView(cabeca).trimmed();
    const QStringView abre = u" VALUES(";
    qsizetype tamanho = h.size() + CR.size() + abre.size() + 1 + (terminador ? 1 : 0);
    for (const QString& v : valores)
        tamanho += v.size();
    if (valores.size() > 1)
        tamanho += (valores.size() - 1) * kSeparador.size();
    // The buffer is filled in place to exactly that length, so a part added below must also be
    // counted above.
    QString sql(tamanho, Qt::Uninitialized);
    auto* p = reinterpret_cast<char16_t*>(sql.data());
    auto copiar = [&p](QStringView t) { p = std::copy_n(t.utf16(), t.size(), p); };
    copiar(h);
    copiar(CR);
    copiar(abre);
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i > 0)
            copiar(kSeparador);
        copiar(valores.at(i));
    }
    *p++ = u')';
    if (terminador)
        *p++ = u';';
    return sql;
}

}  // namespace

// Oracle texts get no final ";"; every mode other than 3 and 4 takes the counted plain insert.
QString RegistroGravacao::comando() const
{
    const QString& tipo = forma_.tipoDestino();
    const bool oracle = IsKind(tipo, DatabaseKind::Oracle);
    if (forma_.modo() != 3 && forma_.modo() != 4)
        return insercaoSimples(forma_.cabeca(), valores_, !oracle);
    const QString H = forma_.cabeca().trimmed();
    const QString L = valores_.join(kSeparador);
    const QString U = atualizacoes_.join(kSeparador + CR);
    const QString K = chaves_.join(QStringLiteral(" AND "));
    const QString C = condicoes_.join(CR);
    const QString T = forma_.tabela();
    const QString insercao = H + CR + QStringLiteral(" VALUES(") + L + QLatin1Char(')');

    QString sql;
    switch (forma_.modo()) {
    case 3:
        if (IsKind(tipo, DatabaseKind::Firebird)) {
            sql = insercao + CR + QStringLiteral(" MATCHING(") + forma_.listaMatch() + QLatin1Char(')');
        } else if (IsKind(tipo, DatabaseKind::MySQL)) {
            sql = insercao + CR + QStringLiteral(" ON DUPLICATE KEY UPDATE ") + CR + forma_.listaMatch();
        } else if (oracle) {
            const QString X = C.isEmpty() ? QStringLiteral("; ") : QString();
            const QString Y = C.isEmpty() ? QString() : QStringLiteral("      ") + C + QStringLiteral("; ") + CR;
            sql = QStringLiteral("BEGIN") + CR + insercao + QLatin1Char(';') + CR + QStringLiteral(" EXCEPTION ") + CR
                + QStringLiteral("   WHEN DUP_VAL_ON_INDEX THEN ") + CR + QStringLiteral("     UPDATE ") + T
                + QStringLiteral(" SET ") + CR + QStringLiteral("       ") + U + QLatin1Char(' ') + CR
                + QStringLiteral("     WHERE ") + K + X + CR + Y + QStringLiteral("   END; ");
        } else if (IsKind(tipo, DatabaseKind::PostgreSQL)) {
            // The same insert-then-update runs as an anonymous DO block catching UNIQUE_VIOLATION,
            // its WHERE ended the same way as Oracle's.
            const QString X = C.isEmpty() ? QStringLiteral("; ") : QString();
            const QString Z = C.isEmpty() ? QString() : QStringLiteral("       ") + C + QStringLiteral("; ") + CR;
            const QString corpo = CR + QStringLiteral("BEGIN") + CR + QStringLiteral("  ") + insercao + QLatin1Char(';')
                                + CR + QStringLiteral("  EXCEPTION ") + CR + QStringLiteral("    WHEN UNIQUE_VIOLATION THEN ")
                                + CR + QStringLiteral("      UPDATE ") + T + QStringLiteral(" SET ") + CR
                                + QStringLiteral("        ") + U + QLatin1Char(' ') + CR + QStringLiteral("      WHERE ")
                                + K + X + CR + Z + QStringLiteral("END ");
            // The body carries the record's values: its dollar quote must be one that no
            // value holds, or a value could end the block and run as a statement of its own.
            const QString etiqueta = EtiquetaDolarLivre(corpo);
            sql = QStringLiteral("DO ") + etiqueta + corpo + etiqueta;
        } else {
            // Other kinds in mode 3, such as SQLite with INSERT OR REPLACE in its head, need only
            // the insert.
            sql = insercao;
        }
        break;
    case 4:
        // The head "UPDATE T SET", the SET items joined by ", " and CR, then WHERE with key
        // conditions joined by AND and any extra conditions after a CR.
        sql = H + QLatin1Char(' ') + CR + U + QLatin1Char(' ') + CR + QStringLiteral("WHERE ") + K;
        if (!C.isEmpty())
            sql += CR + QLatin1Char(' ') + C;
        break;
    }
    if (!oracle)
        sql += QLatin1Char(';');
    return sql;
}
