/*
 * Holds the rows of one query in memory and writes the user's changes back as SQL. abrir loads
 * every row, keeping the loaded values (original), the current ones (atual) and a situacao. visao_
 * lists the indices of rows not marked deleted, sorted on the index field, and each row number
 * taken or returned is a position in visao_. Edits go through buffer_: editar or inserir fill it,
 * definir normalizes values into it, and postar validates it and moves it into a row. aplicar
 * turns pending rows into INSERT, UPDATE or DELETE inside one transaction. With immediate writing
 * set, postar and excluir call aplicar at once and restore the earlier rows when it fails.
 */
#include "common/kb/kb_dataset.h"

#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <tuple>

// Exact, case-sensitive match of the name; -1 when the dataset has no such field.
int DefinicaoDatasetKb::campo(const QString& nomeCampo) const
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].nome == nomeCampo)
            return i;
    return -1;
}

// One value per declared parameter, in the same order, each starting as 0 rather than null.
KbDataset::KbDataset(DefinicaoDatasetKb definicao) : def_(std::move(definicao))
{
    for (int i = 0; i < def_.parametros.size(); ++i)
        parametros_ << QVariant(0);
}

void KbDataset::setConsulta(const QString& sql, const QStringList& parametros)
{
    // Changing the query closes the dataset first, dropping the loaded rows, any edit in progress
    // and the parameter values set earlier.
    fechar();
    def_.sql = sql;
    def_.parametros = parametros;
    parametros_.clear();
    for (int i = 0; i < def_.parametros.size(); ++i)
        parametros_ << QVariant(0);
}

void KbDataset::setParametro(const QString& nome, const QVariant& valor)
{
    const qsizetype i = def_.parametros.indexOf(nome);
    if (i < 0)
        throw ErroDataset(QStringLiteral("O conjunto de dados %1 não tem o parâmetro %2.").arg(def_.nome, nome));
    parametros_[i] = valor;
}

QVariant KbDataset::parametro(const QString& nome) const
{
    const qsizetype i = def_.parametros.indexOf(nome);
    return i < 0 ? QVariant() : parametros_.at(i);
}

int KbDataset::colunaObrigatoria(const QString& campo) const
{
    const int i = def_.campo(campo);
    if (i < 0)
        throw ErroDataset(QStringLiteral("O conjunto de dados %1 não tem o campo %2.").arg(def_.nome, campo));
    return i;
}

QVariant KbDataset::normalizar(const CampoDataset& campo, const QVariant& valor) const
{
    // Invalid and null input both become a null value, whatever the field's kind.
    if (!valor.isValid() || valor.isNull())
        return {};
    auto invalido = [&] {
        return ErroDataset(QStringLiteral("Valor inválido para o campo '%1': %2").arg(campo.nome, valor.toString()));
    };
    switch (campo.tipo) {
    case TipoCampoDataset::Texto:
    case TipoCampoDataset::TextoFixo:
    case TipoCampoDataset::Memo: {
        const QString texto = valor.toString();
        // Empty text is stored as null, so a required text field given '' fails validation.
        return texto.isEmpty() ? QVariant() : QVariant(texto);
    }
    case TipoCampoDataset::Inteiro: {
        if (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty())
            return {};
        // A double with a fraction is refused: 2.5 truncates to 2, and 2.0 differs from 2.5, while
        // 3.0 passes as 3.
        if (valor.typeId() == QMetaType::Double && valor.toDouble() != double(qint64(valor.toDouble())))
            throw invalido();
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        // A value that converts but lies outside int is refused: '3000000000' converts but exceeds
        // 2147483647.
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw invalido();
        return QVariant(int(n));
    }
    case TipoCampoDataset::DataHora: {
        const QDateTime v = valor.toDateTime();
        if (!v.isValid())
            throw invalido();
        return v;
    }
    case TipoCampoDataset::Data: {
        // A date-time given to a date field keeps only its date part; the time field below keeps
        // only its time part.
        const QDate v = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        if (!v.isValid())
            throw invalido();
        return v;
    }
    case TipoCampoDataset::Hora: {
        const QTime v = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().time() : valor.toTime();
        if (!v.isValid())
            throw invalido();
        return v;
    }
    }
    return valor;
}

void KbDataset::abrir(DbConnection& conexao)
{
    fechar();
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    if (!q.prepare(def_.sql))
        throw ErroBaseConhecimento(q.lastError().text());
    // Parameters bind by name, as ':' plus the declared name, with the value last set or the
    // initial 0.
    for (int i = 0; i < def_.parametros.size(); ++i)
        q.bindValue(QLatin1Char(':') + def_.parametros[i], parametros_[i]);
    if (!q.exec())
        throw ErroBaseConhecimento(q.lastError().text());
    const QSqlRecord registro = q.record();
    std::vector<int> posicoes;
    // A field missing from the result gets position -1 and loads as null in every row.
    for (const CampoDataset& c : def_.campos)
        posicoes.push_back(registro.indexOf(c.nome));
    while (q.next()) {
        Linha linha;
        for (int i = 0; i < def_.campos.size(); ++i) {
            const QVariant bruto = posicoes[i] < 0 ? QVariant() : q.value(posicoes[i]);
            // Loaded values are kept as the database gave them (a CHAR keeps its padding),
            // only typed as the column's kind.
            QVariant v;
            if (!bruto.isNull()) {
                // Integers and texts are converted directly, without normalizar's checks; date and
                // time kinds go through normalizar, which throws on an invalid value.
                switch (def_.campos[i].tipo) {
                case TipoCampoDataset::Inteiro:
                    v = bruto.toInt();
                    break;
                case TipoCampoDataset::Texto:
                case TipoCampoDataset::TextoFixo:
                case TipoCampoDataset::Memo:
                    v = bruto.toString();
                    break;
                default:
                    v = normalizar(def_.campos[i], bruto);
                    break;
                }
            }
            linha.original << v;
        }
        linha.atual = linha.original;
        linhas_.push_back(std::move(linha));
    }
    if (q.lastError().isValid())
        throw ErroBaseConhecimento(q.lastError().text());
    aberto_ = true;
    // Rows start in load order and are sorted on the index field before observers hear of them.
    ordenar();
    avisar();
}

void KbDataset::fechar()
{
    linhas_.clear();
    visao_.clear();
    buffer_.clear();
    estado_ = Estado::Navegando;
    linhaEditada_ = -1;
    aberto_ = false;
}

QVariant KbDataset::valor(int linha, int coluna) const
{
    if (coluna < 0 || coluna >= def_.campos.size())
        return {};
    // The row under edit shows the buffer. During insertion linhaEditada_ equals the number of
    // visible rows, so with 5 rows the new one reads as row 5, past the last stored row, until it
    // is posted.
    if (estado_ != Estado::Navegando && linha == linhaEditada_)
        return buffer_.value(coluna);
    if (linha < 0 || linha >= static_cast<int>(visao_.size()))
        return {};
    return linhas_[static_cast<size_t>(visao_[static_cast<size_t>(linha)])].atual.value(coluna);
}

QVariant KbDataset::valor(int linha, const QString& campo) const { return valor(linha, def_.campo(campo)); }

int KbDataset::localizar(const QString& campo, const QVariant& valorProcurado) const
{
    const int coluna = def_.campo(campo);
    // Goes through valor, so the value being edited counts too; the first matching position wins,
    // and the result is -1 when none matches.
    for (int i = 0; i < quantidade(); ++i)
        if (valor(i, coluna) == valorProcurado)
            return i;
    return -1;
}

void KbDataset::editar(int linha)
{
    if (!aberto_)
        throw ErroDataset(QStringLiteral("O conjunto de dados %1 não está aberto.").arg(def_.nome));
    // A pending edit or insertion is posted before another row is taken; if that post throws, the
    // new edit does not start.
    if (estado_ != Estado::Navegando)
        postar();
    if (linha < 0 || linha >= static_cast<int>(visao_.size()))
        throw ErroDataset(QStringLiteral("Registro %1 inexistente em %2.").arg(linha).arg(def_.nome));
    buffer_ = linhas_[static_cast<size_t>(visao_[static_cast<size_t>(linha)])].atual;
    linhaEditada_ = linha;
    estado_ = Estado::Editando;
    avisar();
}

int KbDataset::inserir()
{
    if (!aberto_)
        throw ErroDataset(QStringLiteral("O conjunto de dados %1 não está aberto.").arg(def_.nome));
    if (estado_ != Estado::Navegando)
        postar();
    buffer_.clear();
    for (int i = 0; i < def_.campos.size(); ++i)
        buffer_ << QVariant();
    estado_ = Estado::Inserindo;
    // The new row's number is the next position after the visible rows, which valor maps to the
    // buffer.
    linhaEditada_ = static_cast<int>(visao_.size());
    // The hook runs with the state already Inserindo, so it can fill defaults through definir.
    if (aoNovoRegistro)
        aoNovoRegistro(*this);
    avisar();
    return linhaEditada_;
}

void KbDataset::definir(const QString& campo, const QVariant& valorNovo)
{
    if (estado_ == Estado::Navegando)
        throw ErroDataset(QStringLiteral("O conjunto de dados %1 não está em edição.").arg(def_.nome));
    const int coluna = colunaObrigatoria(campo);
    buffer_[coluna] = normalizar(def_.campos[coluna], valorNovo);
}

QVariant KbDataset::atual(const QString& campo) const
{
    const int coluna = def_.campo(campo);
    return estado_ == Estado::Navegando || coluna < 0 ? QVariant() : buffer_.value(coluna);
}

void KbDataset::validar(const QVariantList& valores) const
{
    for (int i = 0; i < def_.campos.size(); ++i) {
        const CampoDataset& c = def_.campos[i];
        const QVariant& v = valores.at(i);
        if (c.obrigatorio && v.isNull())
            throw ErroDataset(QStringLiteral("O campo '%1' deve ter um valor.").arg(c.nome));
        // Only Texto and TextoFixo with a positive tamanho are limited, and the length counts
        // QString code units.
        if ((c.tipo == TipoCampoDataset::Texto || c.tipo == TipoCampoDataset::TextoFixo) && c.tamanho > 0 &&
            v.toString().size() > c.tamanho)
            throw ErroDataset(QStringLiteral("O campo '%1' aceita no máximo %2 caracteres (informados: %3).")
                                  .arg(c.nome)
                                  .arg(c.tamanho)
                                  .arg(v.toString().size()));
    }
}

void KbDataset::postar()
{
    if (estado_ == Estado::Navegando)
        return;
    // The hook runs before validation, so it can complete fields or stop the post by throwing.
    if (antesDePostar)
        antesDePostar(*this);
    validar(buffer_);
    const bool gravar = gravacaoImediata_ && gravarAoPostar_;
    std::vector<Linha> antes;
    // A full copy of the rows is kept so that a failed write can put every row back as it was.
    if (gravar)
        antes = linhas_;
    const Estado estadoAntes = estado_;
    const int linhaAntes = linhaEditada_;
    const QVariantList valoresDados = buffer_;
    if (estado_ == Estado::Inserindo) {
        Linha nova;
        for (int i = 0; i < def_.campos.size(); ++i)
            nova.original << QVariant();
        nova.atual = buffer_;
        nova.situacao = Situacao::Inserida;
        linhas_.push_back(std::move(nova));
    } else {
        Linha& linha = linhas_[static_cast<size_t>(visao_[static_cast<size_t>(linhaEditada_)])];
        linha.atual = buffer_;
        // Only an unchanged row becomes Modificada; an inserted row stays Inserida, and a modified
        // row edited back to its original values stays Modificada.
        if (linha.situacao == Situacao::Inalterada && linha.atual != linha.original)
            linha.situacao = Situacao::Modificada;
    }
    estado_ = Estado::Navegando;
    linhaEditada_ = -1;
    buffer_.clear();
    ordenar();
    if (gravar) {
        try {
            // gravarAgora calls aplicar, which posts again; the state is already Navegando, so
            // that inner post returns at once.
            gravarAgora(std::move(antes));
        } catch (...) {
            // The row is in edit again, with what the user gave, as before the post.
            estado_ = estadoAntes;
            linhaEditada_ = linhaAntes;
            buffer_ = valoresDados;
            avisar();
            throw;
        }
    }
    if (depoisDePostar)
        depoisDePostar(*this);
    avisar();
}

void KbDataset::setGravacaoImediata(DbConnection* conexao, bool aoPostar, bool aoExcluir)
{
    // A null connection turns immediate writing off, whatever the two flags say.
    gravacaoImediata_ = conexao;
    gravarAoPostar_ = aoPostar;
    gravarAoExcluir_ = aoExcluir;
}

void KbDataset::postarGravando(DbConnection& conexao)
{
    // The three settings are saved and put back whether or not the post throws, so the forced
    // write applies to this one call only.
    const auto anterior = std::tuple(gravacaoImediata_, gravarAoPostar_, gravarAoExcluir_);
    gravacaoImediata_ = &conexao;
    gravarAoPostar_ = true;
    try {
        postar();
    } catch (...) {
        std::tie(gravacaoImediata_, gravarAoPostar_, gravarAoExcluir_) = anterior;
        throw;
    }
    std::tie(gravacaoImediata_, gravarAoPostar_, gravarAoExcluir_) = anterior;
}

void KbDataset::excluirGravando(int linha, DbConnection& conexao)
{
    const auto anterior = std::tuple(gravacaoImediata_, gravarAoPostar_, gravarAoExcluir_);
    gravacaoImediata_ = &conexao;
    gravarAoExcluir_ = true;
    try {
        excluir(linha);
    } catch (...) {
        std::tie(gravacaoImediata_, gravarAoPostar_, gravarAoExcluir_) = anterior;
        throw;
    }
    std::tie(gravacaoImediata_, gravarAoPostar_, gravarAoExcluir_) = anterior;
}

void KbDataset::gravarAgora(std::vector<Linha> antes)
{
    // aplicar writes every pending row of the dataset, not only the one just posted or deleted.
    const QString erro = aplicar(*gravacaoImediata_);
    if (erro.isEmpty())
        return;
    // aplicar has already rolled its transaction back; here the rows return to the copy taken
    // before the change.
    linhas_ = std::move(antes);
    ordenar();
    if (aoFalharGravacao)
        aoFalharGravacao(*this, erro);
    throw ErroDataset(erro);
}

void KbDataset::cancelar()
{
    estado_ = Estado::Navegando;
    linhaEditada_ = -1;
    buffer_.clear();
    avisar();
}

void KbDataset::excluir(int linha)
{
    // During an insertion excluir only drops the unposted row, and the row number passed is not
    // used.
    if (estado_ == Estado::Inserindo) {
        cancelar();
        return;
    }
    if (estado_ == Estado::Editando)
        cancelar();
    if (linha < 0 || linha >= static_cast<int>(visao_.size()))
        throw ErroDataset(QStringLiteral("Registro %1 inexistente em %2.").arg(linha).arg(def_.nome));
    const int indice = visao_[static_cast<size_t>(linha)];
    const bool gravar = gravacaoImediata_ && gravarAoExcluir_;
    std::vector<Linha> antes;
    if (gravar)
        antes = linhas_;
    Linha& alvo = linhas_[static_cast<size_t>(indice)];
    // A row inserted but never written has nothing in the database to delete, so it is removed
    // from memory at once.
    if (alvo.situacao == Situacao::Inserida)
        linhas_.erase(linhas_.begin() + indice);
    else
        alvo.situacao = Situacao::Excluida;
    ordenar();
    if (gravar) {
        try {
            gravarAgora(std::move(antes));
        } catch (...) {
            // gravarAgora has already restored the rows; observers are told before the error goes
            // on.
            avisar();
            throw;
        }
    }
    if (depoisDeExcluir)
        depoisDeExcluir(*this);
    avisar();
}

int KbDataset::alteracoesPendentes() const
{
    return static_cast<int>(std::count_if(linhas_.begin(), linhas_.end(),
                                          [](const Linha& l) { return l.situacao != Situacao::Inalterada; }));
}

void KbDataset::ordenar()
{
    visao_.clear();
    for (int i = 0; i < static_cast<int>(linhas_.size()); ++i)
        if (linhas_[static_cast<size_t>(i)].situacao != Situacao::Excluida)
            visao_.push_back(i);
    // Without an index field, or with a name the dataset lacks, rows keep their stored order.
    const int coluna = def_.indice.isEmpty() ? -1 : def_.campo(def_.indice);
    if (coluna < 0)
        return;
    std::stable_sort(visao_.begin(), visao_.end(), [&](int a, int b) {
        const QVariant& va = linhas_[static_cast<size_t>(a)].atual.at(coluna);
        const QVariant& vb = linhas_[static_cast<size_t>(b)].atual.at(coluna);
        // Nulls sort first, and two nulls compare as equal.
        if (va.isNull() || vb.isNull())
            return va.isNull() && !vb.isNull();
        // Values that QVariant cannot order count as not less, and the stable sort keeps their
        // stored order.
        return QVariant::compare(va, vb) == QPartialOrdering::Less;
    });
}

int KbDataset::observarAlteracoes(std::function<void()> observador)
{
    // Numbers only grow, so a removed observer's number is not handed out again.
    const int numero = proximoObservador_++;
    observadores_.emplace_back(numero, std::move(observador));
    return numero;
}

void KbDataset::deixarDeObservar(int numero)
{
    std::erase_if(observadores_, [numero](const auto& o) { return o.first == numero; });
}

void KbDataset::avisar()
{
    // An observer may add or remove observers while it is told: each one still registered
    // when its turn comes is told, each one removed meanwhile is not.
    std::vector<int> numeros;
    for (const auto& o : observadores_)
        numeros.push_back(o.first);
    for (const int numero : numeros) {
        const auto o = std::find_if(observadores_.begin(), observadores_.end(),
                                    [numero](const auto& x) { return x.first == numero; });
        if (o != observadores_.end()) {
            const std::function<void()> observador = o->second;   // outlives a removal inside the call
            observador();
        }
    }
}

QString KbDataset::condicao(const Linha& linha, QVariantList& valores) const
{
    QStringList partes;
    for (int i = 0; i < def_.campos.size(); ++i) {
        const CampoDataset& c = def_.campos[i];
        // Text BLOBs cannot tell rows apart reliably; they never take part.
        if (c.tipo == TipoCampoDataset::Memo)
            continue;
        // Only columns of the table itself: those the provider knows by a flag.
        const bool daTabela = c.chave || c.onde || c.atualiza;
        const bool alterada =
            daTabela && linha.situacao == Situacao::Modificada && linha.atual.at(i) != linha.original.at(i);
        // In PorColunasOnde mode only onde columns identify the row; otherwise key columns do,
        // plus table columns this row changed. With key ID and a changed NOME loaded as 'A', an
        // update gets WHERE ID = ? AND NOME = ? bound to the loaded ID and 'A'. A row another user
        // changed meanwhile then no longer matches.
        const bool usa = def_.modo == ModoAtualizacao::PorColunasOnde ? c.onde : (c.chave || alterada);
        if (!usa)
            continue;
        const QVariant& antigo = linha.original.at(i);
        // A null original becomes IS NULL, since '= ?' bound to null matches no row.
        if (antigo.isNull()) {
            partes << c.nome + QStringLiteral(" IS NULL");
        } else {
            partes << c.nome + QStringLiteral(" = ?");
            valores << antigo;
        }
    }
    if (partes.isEmpty())
        throw ErroDataset(QStringLiteral("O conjunto de dados %1 não tem colunas que identifiquem o registro.")
                              .arg(def_.nome));
    return partes.join(QStringLiteral(" AND "));
}

KbDataset::Comando KbDataset::comandoDe(const Linha& linha) const
{
    Comando comando;
    switch (linha.situacao) {
    case Situacao::Inserida: {
        QStringList colunas, marcas, retorno;
        for (int i = 0; i < def_.campos.size(); ++i) {
            const CampoDataset& c = def_.campos[i];
            // Null columns are left out, so that the table's defaults and triggers apply.
            if (c.atualiza && !linha.atual.at(i).isNull()) {
                colunas << c.nome;
                marcas << QStringLiteral("?");
                comando.valores << linha.atual.at(i);
            }
            // Key and onde columns are returned in field order, the order aplicar reads them back
            // in.
            if (c.chave || c.onde)
                retorno << c.nome;
        }
        comando.sql = colunas.isEmpty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(def_.tabela)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(def_.tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        // The ids the triggers give come back, so the row can be changed again at once.
        if (!retorno.isEmpty())
            comando.sql += QStringLiteral(" RETURNING ") + retorno.join(QStringLiteral(", "));
        break;
    }
    case Situacao::Modificada: {
        QStringList atribuicoes;
        for (int i = 0; i < def_.campos.size(); ++i) {
            const CampoDataset& c = def_.campos[i];
            if (c.atualiza && linha.atual.at(i) != linha.original.at(i)) {
                atribuicoes << c.nome + QStringLiteral(" = ?");
                comando.valores << linha.atual.at(i);
            }
        }
        if (atribuicoes.isEmpty())
            break;   // nothing that is written back changed
        comando.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(def_.tabela, atribuicoes.join(QStringLiteral(", ")));
        // The condition's values are appended after the SET values, matching the order of the '?'
        // marks.
        comando.sql += condicao(linha, comando.valores);
        break;
    }
    case Situacao::Excluida:
        comando.sql = QStringLiteral("DELETE FROM %1 WHERE ").arg(def_.tabela);
        // For a deleted row no column counts as changed, so the condition uses the key columns, or
        // the onde columns in PorColunasOnde mode.
        comando.sql += condicao(linha, comando.valores);
        break;
    case Situacao::Inalterada:
        break;
    }
    return comando;
}

std::vector<KbDataset::Comando> KbDataset::comandosPendentes() const
{
    std::vector<Comando> comandos;
    for (const Linha& linha : linhas_) {
        Comando c = comandoDe(linha);
        if (!c.sql.isEmpty())
            comandos.push_back(std::move(c));
    }
    return comandos;
}

QString KbDataset::aplicar(DbConnection& conexao)
{
    try {
        // A pending edit is posted first; an ErroDataset from it becomes the returned text, while
        // other exceptions pass on.
        postar();
    } catch (const ErroDataset& e) {
        return e.texto();
    }
    if (alteracoesPendentes() == 0)
        return {};
    if (def_.tabela.isEmpty())
        return QStringLiteral("O conjunto de dados %1 é somente leitura.").arg(def_.nome);

    QSqlDatabase db = conexao.database();
    if (!db.transaction())
        return db.lastError().text();
    // Values the database gave inserted rows, kept until the commit succeeds.
    std::vector<std::pair<size_t, QVariantList>> retornos;
    QString erro;
    try {
        // The loop stops at the first failed statement; rows are not changed while it runs, so a
        // rollback leaves every row pending as before.
        for (size_t i = 0; i < linhas_.size() && erro.isEmpty(); ++i) {
            const Linha& linha = linhas_[i];
            const Comando comando = comandoDe(linha);
            if (comando.sql.isEmpty())
                continue;
            QSqlQuery q(db);
            bool ok = q.prepare(comando.sql);
            if (ok) {
                for (const QVariant& v : comando.valores)
                    q.addBindValue(v);
                ok = q.exec();
            }
            if (!ok) {
                erro = q.lastError().text();
            } else if (linha.situacao == Situacao::Inserida) {
                // For an insertion, the RETURNING row holds the values the database gave; they are
                // applied only after the commit.
                QVariantList valores;
                if (q.next())
                    for (int c = 0; c < q.record().count(); ++c)
                        valores << q.value(c);
                retornos.emplace_back(i, valores);
            } else if (q.numRowsAffected() != 1) {
                // An update or delete must touch exactly one row: 0 means its condition found no
                // row, and more means the condition is not unique.
                erro = q.numRowsAffected() == 0
                           ? QStringLiteral("Registro não encontrado ou alterado por outro usuário.")
                           : QStringLiteral("Mais de um registro encontrado para a alteração.");
            }
        }
    } catch (const ErroDataset& e) {
        // condicao throws when no column identifies a row, and that becomes the error of the whole
        // write.
        erro = e.texto();
    }
    if (erro.isEmpty() && !db.commit())
        erro = db.lastError().text();
    if (!erro.isEmpty()) {
        db.rollback();
        return erro;
    }

    for (const auto& [indice, valores] : retornos) {
        Linha& linha = linhas_[indice];
        int posicao = 0;
        // Values are taken in the field order of the key and onde columns; a missing one becomes
        // null.
        for (int c = 0; c < def_.campos.size(); ++c)
            if (def_.campos[c].chave || def_.campos[c].onde)
                linha.atual[c] = valores.value(posicao++);
    }
    // Only after the commit are deleted rows dropped and every remaining row made unchanged, with
    // its current values as the new originals.
    std::erase_if(linhas_, [](const Linha& l) { return l.situacao == Situacao::Excluida; });
    for (Linha& linha : linhas_) {
        linha.original = linha.atual;
        linha.situacao = Situacao::Inalterada;
    }
    ordenar();
    avisar();
    return {};
}

void KbDataset::descartarAlteracoes()
{
    cancelar();
    // Rows inserted since the last write are dropped; every other row, deleted ones included,
    // returns to its loaded values and becomes visible again.
    std::erase_if(linhas_, [](const Linha& l) { return l.situacao == Situacao::Inserida; });
    for (Linha& linha : linhas_) {
        linha.atual = linha.original;
        linha.situacao = Situacao::Inalterada;
    }
    ordenar();
    avisar();
}
