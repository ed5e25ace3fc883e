/*
 * Synchronises one project table's stored field mapping with the target's catalogue lists inside a
 * single knowledge-base transaction. SincronizarCamposConversao validates the lists, opens the
 * transaction, shows the optional wait window and runs Sincronizacao::executar. That method walks
 * the target columns in order, updating or inserting each row through campo, then deletes rows
 * whose field disappeared and finally sets blank match flags to 'N'. Sincronizacao holds only
 * references to the caller's lists and options, so it lives just for that one call. Any exception
 * rolls back, closes the wait window and is rethrown.
 */
#include "common/repository/project_repository_field_sync.h"

#include "common/connection/database_kind.h"
#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_field_flags.h"
#include "common/repository/project_repository_query.h"
#include "common/ui/wait_and_alerts.h"

#include <QSet>
#include <QSqlError>

namespace {

QString flag(bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); }

// Firebird compares texts without regard to trailing blanks; so do these sets.
QString semBrancosFinais(const QString& texto)
{
    // Only spaces at the end are removed; for example, 'COD   ' becomes 'COD', while tabs and
    // leading blanks stay.
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.left(fim);
}

// The list's ordinary case-insensitive look-up: the entry itself, or none.
std::optional<QString> procurar(const QStringList& lista, const QString& nome)
{
    // Returns the list's own spelling rather than the searched one, so a source column 'Nome'
    // found by 'NOME' is stored as 'Nome'. When two entries differ only in case, the first one
    // wins.
    for (const QString& entrada : lista)
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            return entrada;
    return std::nullopt;
}

void validar(const QString& tabela, const CamposTabelaDestino& destino)
{
    // This check runs before the transaction starts, so a refused list writes nothing and opens no
    // wait window.
    if (destino.nomes.isEmpty())
        throw ErroBaseConhecimento(
            QStringLiteral("Não foi possível ler os campos da tabela destino %1: nenhum campo foi retornado. "
                           "O mapeamento de campos foi mantido sem alteração.")
                .arg(tabela.trimmed()));
    // executar indexes tipos and obrigatorios by the position in nomes, so unequal lengths are
    // refused here instead of being read out of range.
    if (destino.tipos.size() != destino.nomes.size() || destino.obrigatorios.size() != destino.nomes.size())
        throw ErroBaseConhecimento(
            QStringLiteral("A leitura dos campos da tabela destino %1 retornou listas de tamanhos diferentes "
                           "(%2 nomes, %3 tipos, %4 obrigatoriedades). O mapeamento de campos foi mantido sem alteração.")
                .arg(tabela.trimmed())
                .arg(destino.nomes.size())
                .arg(destino.tipos.size())
                .arg(destino.obrigatorios.size()));
}

class Sincronizacao {
public:
    Sincronizacao(DbConnection& kb, int tabelaId, const QString& tabela, const QString& tipoDestino,
                  const CamposTabelaDestino& destino, const std::optional<QStringList>& origem,
                  const OpcoesSincronizacaoCampos& opcoes)
        : kb_(kb), tabelaId_(tabelaId), tabela_(tabela.trimmed()), tipoDestino_(tipoDestino), destino_(destino),
          origem_(origem), opcoes_(opcoes)
    {
    }

    void executar()
    {
        // vistos stores names without trailing spaces, the same normalisation excluirAusentes
        // applies to stored names. A padded stored name therefore still counts as present; the set
        // is case-sensitive.
        QSet<QString> vistos;
        for (qsizetype posicao = 0; posicao < destino_.nomes.size(); ++posicao) {
            const QString nome = destino_.nomes.at(posicao).trimmed();
            vistos.insert(semBrancosFinais(nome));
            // The position is the zero-based index in the catalogue list, and it is written to
            // DEST_POSI.
            campo(static_cast<int>(posicao), nome, destino_.tipos.at(posicao).trimmed(),
                  destino_.obrigatorios.at(posicao).trimmed());
        }
        excluirAusentes(vistos);
        ExecutarNaBase(kb_,
                       QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS\n"
                                      "SET VESK_CONVERSAO_CAMPOS_MATCH = 'N'\n"
                                      "WHERE VESK_CONVERSAO_TABELAS_ID = ?\n"
                                      "  AND ((VESK_CONVERSAO_CAMPOS_MATCH IS NULL) OR (VESK_CONVERSAO_CAMPOS_MATCH = ''))"),
                       {tabelaId_});
    }

private:
    void campo(int posicao, const QString& nome, const QString& tipo, const QString& obrigatorio)
    {
        // The key and source look-ups ignore case, while the existence check and the UPDATE's
        // WHERE compare the trimmed name on the server.
        const bool chave = procurar(destino_.chavePrimaria, nome).has_value();
        const QString flagChave = flag(chave);
        const std::optional<QString> colunaOrigem = origem_ ? procurar(*origem_, nome) : std::nullopt;
        // When no source column matches, TextoNulo() is bound in its place, so reassociation
        // overwrites a stale ORIGEM with it.
        const QVariant valorOrigem = colunaOrigem ? QVariant(*colunaOrigem) : TextoNulo();

        if (ExisteCampoConversao(tabelaId_, tabela_, nome, kb_)) {
            // Only with reassociarOrigens are ORIGEM and CONVERTE rewritten; otherwise an existing
            // row keeps its link and gets only the catalogue update below.
            if (opcoes_.reassociarOrigens) {
                bool temDefault = false;
                // A row without a source column still converts when it has a default, such as an
                // auto-increment field. The auto-increment check runs first, and a "S" there skips
                // the second query.
                if (!colunaOrigem) {
                    temDefault = CampoPossuiDefault(kb_, tabelaId_, nome) == QLatin1String("S") ||
                                 CampoTemDefault(kb_, tabelaId_, nome) == QLatin1String("S");
                }
                ExecutarNaBase(kb_,
                               QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS\n"
                                              "SET VESK_CONVERSAO_CAMPO_ORIGEM = ?,\n"
                                              "    VESK_CONVERSAO_CAMPO_PK = ?,\n"
                                              "    VESK_CONVERSAO_CONVERTE = ?\n"
                                              "WHERE VESK_CONVERSAO_TABELAS_ID = ?\n"
                                              "  AND VESK_CONVERSAO_CAMPO_DESTINO = ?"),
                               {valorOrigem, flagChave, flag(colunaOrigem || temDefault), tabelaId_, nome});
            }
            // Runs for every existing row, after any reassociation, so position, type, key and
            // required flags always follow the catalogue. PK is written again here with the same
            // value.
            ExecutarNaBase(kb_,
                           QStringLiteral("UPDATE VESK_CONVERSAO_CAMPOS\n"
                                          "SET VESK_CONVERSAO_CAMPO_DEST_POSI = ?,\n"
                                          "    VESK_CONVERSAO_CAMPO_DEST_TPCP = ?,\n"
                                          "    VESK_CONVERSAO_CAMPO_PK = ?,\n"
                                          "    VESK_CONVERSAO_CAMPO_DEST_OBRI = ?\n"
                                          "WHERE VESK_CONVERSAO_TABELAS_ID = ?\n"
                                          "  AND VESK_CONVERSAO_CAMPO_DESTINO = ?"),
                           {posicao, tipo, flagChave, obrigatorio, tabelaId_, nome});
            return;
        }

        // New rows get a source only with associarNaInclusao; without it, ORIGEM is bound as
        // TextoNulo() and CONVERTE is 'N' even when a column matches.
        const bool comOrigem = opcoes_.associarNaInclusao && colunaOrigem;
        // MATCH comes from FlagMatchCampo. The empty value it gives for other database kinds is
        // turned into 'N' by the final UPDATE in executar.
        ExecutarNaBase(kb_,
                       QStringLiteral("INSERT INTO VESK_CONVERSAO_CAMPOS\n"
                                      "  (VESK_CONVERSAO_TABELAS_ID, VESK_CONVERSAO_CAMPO_DESTINO, VESK_CONVERSAO_CONVERTE,\n"
                                      "   VESK_CONVERSAO_CAMPO_DEST_POSI, VESK_CONVERSAO_CAMPO_DEST_TPCP,\n"
                                      "   VESK_CONVERSAO_CAMPO_DEST_OBRI, VESK_CONVERSAO_CAMPO_ORIGEM, VESK_CONVERSAO_CAMPO_PK,\n"
                                      "   VESK_CONVERSAO_CAMPOS_MATCH)\n"
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {tabelaId_, nome, flag(comOrigem), posicao, tipo, obrigatorio,
                        comOrigem ? valorOrigem : TextoNulo(), flagChave, FlagMatchCampo(tipoDestino_, chave)});
    }

    // Rows whose field the target no longer has go, one by one by id: a NOT IN list of
    // the names that stay would break on an empty list and beyond the engine's limit of
    // list members and statement length.
    void excluirAusentes(const QSet<QString>& vistos)
    {
        // Ids are collected first and deleted only after the query object goes out of scope, so
        // rows are never deleted while the SELECT is still being read.
        QList<qlonglong> ausentes;
        {
            QSqlQuery q = ExecutarNaBase(kb_,
                                         QStringLiteral("SELECT FCC.VESK_CONVERSAO_CAMPOS_ID, FCC.VESK_CONVERSAO_CAMPO_DESTINO\n"
                                                        "FROM VESK_CONVERSAO_CAMPOS FCC\n"
                                                        "WHERE FCC.VESK_CONVERSAO_TABELAS_ID = ?"),
                                         {tabelaId_});
            // Stored names are compared without trailing spaces; for example, a padded 'COD   '
            // matches the catalogue's 'COD'.
            while (ProximoRegistro(q))
                if (!vistos.contains(semBrancosFinais(q.value(1).toString())))
                    ausentes << q.value(0).toLongLong();
        }
        for (qlonglong id : ausentes)
            ExecutarNaBase(kb_, QStringLiteral("DELETE FROM VESK_CONVERSAO_CAMPOS WHERE VESK_CONVERSAO_CAMPOS_ID = ?"),
                           {id});
    }

    DbConnection& kb_;
    int tabelaId_;
    QString tabela_;
    QString tipoDestino_;
    // These are references to the caller's arguments. The object is built and used within one
    // expression, so they stay valid for its whole life.
    const CamposTabelaDestino& destino_;
    const std::optional<QStringList>& origem_;
    const OpcoesSincronizacaoCampos& opcoes_;
};

}  // namespace

// For example, a key column gets 'S' for Firebird and 'N' for MySQL, and a non-key column gets the
// reverse.
QString FlagMatchCampo(const QString& tipoBaseDestino, bool chave)
{
    if (IsKind(tipoBaseDestino, DatabaseKind::Firebird))
        return flag(chave);
    if (IsKind(tipoBaseDestino, DatabaseKind::MySQL))
        return flag(!chave);
    return {};
}

void SincronizarCamposConversao(DbConnection& conexaoBase, int ATabelaId, const QString& ATabelaDestino,
                                const QString& ATipoBaseDestino, const CamposTabelaDestino& destino,
                                const std::optional<QStringList>& camposOrigem, const OpcoesSincronizacaoCampos& opcoes)
{
    validar(ATabelaDestino, destino);
    // The transaction is opened on the connection's QSqlDatabase, so every ExecutarNaBase call on
    // conexaoBase below runs inside it. A failed start raises before anything is written.
    QSqlDatabase db = conexaoBase.database();
    if (!db.transaction())
        throw ErroBaseConhecimento(db.lastError().text());
    // The window opens only after the transaction has started, so a failed start never leaves it
    // open.
    if (opcoes.aguarde)
        MensagemAguarde(*opcoes.aguarde, QString::fromUtf8(kMensagemAguardeCampos), QLatin1Char('A'));
    auto fecharAguarde = [&] {
        if (opcoes.aguarde)
            MensagemAguarde(*opcoes.aguarde, QString(), QLatin1Char('F'));
    };
    try {
        Sincronizacao(conexaoBase, ATabelaId, ATabelaDestino, ATipoBaseDestino, destino, camposOrigem, opcoes).executar();
        if (!db.commit())
            throw ErroBaseConhecimento(db.lastError().text());
    } catch (...) {
        db.rollback();
        fecharAguarde();
        throw;
    }
    // Reached only after a successful commit, so the window is closed once on either path.
    fecharAguarde();
}
