/*
 * Turns a foreign-key list into ALTER TABLE statements, either adding the keys on a target kind or
 * dropping them on the kind they were read from. Each kind's statement form is a row of a small
 * constant table, found by the trimmed kind name, and PreencherModelo fills the form's one-letter
 * placeholders per key. The Get functions first read the list with GetForeignKeysTabela and give
 * the MSG text when it is empty. An empty string therefore only comes from a kind that has no
 * form.
 */
#include "dbaccess/ddl/foreign_key_statements.h"

#include "dbaccess/ddl/ddl_names.h"
#include "dbaccess/dialect/qualified_names.h"
#include "dbaccess/dialect/statement_template.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <array>

namespace {

// {D} target schema, {T} prefix and bare table, {X} key name, {C} columns, {R} prefix and
// bare referenced table, {K} referenced columns, {E} delete clause, {U} update clause.
struct FormaChaves {
    // Compared with the caller's trimmed kind, exactly and case-sensitively.
    const char* tipo;
    const char* adicionar;
    bool regraAtualizacao;   // the kind knows ON UPDATE
};

// Only the SQL Server, PostgreSQL and Oracle forms put the target schema {D} before both tables.
// The Oracle row is the only one with regraAtualizacao false.
constexpr std::array<FormaChaves, 6> kAdicionar{{
    {"Firebird", "ALTER TABLE {T}  ADD CONSTRAINT {X} FOREIGN KEY ({C}) REFERENCES {R} ({K}) {E} {U}; ", true},
    {"MySQL", "ALTER TABLE {T}  ADD CONSTRAINT {X} FOREIGN KEY ({C}) REFERENCES {R} ({K}) {E} {U}; ", true},
    {"Interbase", "ALTER TABLE {T}  ADD CONSTRAINT {X} FOREIGN KEY ({C}) REFERENCES {R} ({K}) {E} {U}; ", true},
    {"SQLServer", "ALTER TABLE {D}{T}  ADD CONSTRAINT {X} FOREIGN KEY ({C}) REFERENCES {D}{R} ({K}) {E} {U}; ", true},
    {"PostgreSQL", "ALTER TABLE {D}{T}  ADD CONSTRAINT {X} FOREIGN KEY ({C}) REFERENCES {D}{R} ({K}) {E} {U}; ", true},
    {"Oracle", "ALTER TABLE {D}{T}  ADD CONSTRAINT {X} FOREIGN KEY ({C}) REFERENCES {D}{R} ({K}) {E} {U}; ", false},
}};

// {N} the table as the caller passed it, {X} the key's name as the catalogue stores it.
struct FormaRemover {
    const char* tipo;
    const char* remover;
};
// MySQL is the only kind dropping with DROP FOREIGN KEY; every other row uses DROP CONSTRAINT.
constexpr std::array<FormaRemover, 6> kRemover{{
    {"MySQL", "ALTER TABLE {N} DROP FOREIGN KEY {X}; "},
    {"Firebird", "ALTER TABLE {N} DROP CONSTRAINT {X}; "},
    {"SQLServer", "ALTER TABLE {N} DROP CONSTRAINT {X}; "},
    {"PostgreSQL", "ALTER TABLE {N} DROP CONSTRAINT {X}; "},
    {"Interbase", "ALTER TABLE {N} DROP CONSTRAINT {X}; "},
    {"Oracle", "ALTER TABLE {N} DROP CONSTRAINT {X}; "},
}};

template <typename Forma, std::size_t N>
const Forma* formaDe(const std::array<Forma, N>& formas, const QString& tipo)
{
    // Linear search that returns the first match, or nullptr; for example " Oracle " finds the
    // Oracle row, but "oracle" finds none.
    for (const Forma& f : formas)
        if (tipo.trimmed() == QLatin1String(f.tipo))
            return &f;
    return nullptr;
}

}  // namespace

QString MontarSQLAddForeignKeys(const ListaChavesEstrangeiras& chaves, const QString& tipoDestino,
                                const QString& tipoOrigem, const LeitorConfiguracao& configuracao,
                                const ColunaNoCatalogoDestino& noDestino)
{
    const FormaChaves* forma = formaDe(kAdicionar, tipoDestino);
    if (!forma)
        return {};
    const QString destino = tipoDestino.trimmed();
    // The prefix and target schema depend only on the target and the settings, so they are
    // computed once for all keys.
    const QString P = PrefixoTabelasDestino(configuracao);
    const QString D = SchemaDoDestino(destino, configuracao);
    QString resultado;
    for (const ChaveEstrangeira& c : chaves) {
        // Each key's holding and referenced tables are named as the source kind names them, then
        // mapped to target names below.
        const QString T = GetNomeTabelaSchema(tipoOrigem, c.TABELAATUAL, 3, configuracao).trimmed();
        const QString R = GetNomeTabelaSchema(tipoOrigem, c.NOMETABORGFK, 3, configuracao).trimmed();
        // Only a CASCADE rule becomes a clause; "SET NULL" or "NO ACTION" leaves {E} empty, so the
        // target keeps its default and the statement just has extra spaces.
        const QString exclusao =
            c.CASCADEDELETE.trimmed() == QLatin1String("CASCADE") ? QStringLiteral("ON DELETE CASCADE") : QString();
        // Even a CASCADE update rule is dropped when the form has regraAtualizacao false, as the
        // Oracle row does.
        const QString atualizacao = forma->regraAtualizacao && c.CASCADEUPDATE.trimmed() == QLatin1String("CASCADE")
                                      ? QStringLiteral("ON UPDATE CASCADE")
                                      : QString();
        const QString tabela = NomeTabelaDestino(P, T, destino);
        const QString referenciada = NomeTabelaDestino(P, R, destino);
        // The columns are looked up against D plus the target table name, so they match the table
        // the statement alters. Each filled form ends in "; ", so the statements simply run one
        // after another.
        resultado += PreencherModelo(QLatin1String(forma->adicionar),
                                     {{u'D', D},
                                      {u'T', tabela},
                                      {u'X', NomeObjetoDestino(c.NOMEFKATUAL, destino)},
                                      {u'C', ListaColunasNoDestino(c.CAMPOATUAL, D + tabela, destino, noDestino)},
                                      {u'R', referenciada},
                                      {u'K', ListaColunasNoDestino(c.NOMECAMPORGFK, D + referenciada, destino, noDestino)},
                                      {u'E', exclusao},
                                      {u'U', atualizacao}});
    }
    return resultado;
}

QString MontarSQLDropForeignKeys(const ListaChavesEstrangeiras& chaves, const QString& tipo, const QString& tabela)
{
    const FormaRemover* forma = formaDe(kRemover, tipo);
    if (!forma)
        return {};
    QString resultado;
    for (const ChaveEstrangeira& c : chaves)
        resultado += PreencherModelo(QLatin1String(forma->remover),
                                     {{u'N', NomeListadoExato(tabela, tipo.trimmed())},
                                      {u'X', NomeExatoDestino(c.NOMEFKATUAL, tipo.trimmed())}});
    return resultado;
}

QString MensagemSemForeignKey(const QString& tabela)
{
    return QStringLiteral("MSG: Não à Foreign Key para a Tabela: (") + tabela.trimmed() + QLatin1Char(')');
}

QString GetSQLAddForeignKeys(const QString& tipoDestino, const QString& tabela, const QString& tipoOrigem,
                             DbConnection& conexaoOrigem, const LeitorConfiguracao& configuracao,
                             const ColunaNoCatalogoDestino& noDestino)
{
    // The list is read on the source connection with the source kind, while the statements are
    // built for the target kind.
    const ListaChavesEstrangeiras chaves = GetForeignKeysTabela(tabela, tipoOrigem, conexaoOrigem, configuracao);
    if (chaves.isEmpty())
        return MensagemSemForeignKey(tabela);
    return MontarSQLAddForeignKeys(chaves, tipoDestino, tipoOrigem, configuracao, noDestino);
}

QString GetSQLDropForeignKeys(const QString& tipo, const QString& tabela, DbConnection& conexao,
                              const LeitorConfiguracao& configuracao)
{
    // Unlike the add path, the drop path reads and writes on one kind and connection.
    const ListaChavesEstrangeiras chaves = GetForeignKeysTabela(tabela, tipo, conexao, configuracao);
    if (chaves.isEmpty())
        return MensagemSemForeignKey(tabela);
    return MontarSQLDropForeignKeys(chaves, tipo, tabela);
}
