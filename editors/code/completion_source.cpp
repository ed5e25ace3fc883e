/*
 * Keeps the shared completion sources. doLado and doModulo look up a direct child of the data
 * module's anexos() by object name and create it there on first request, so every editor of one
 * module gets the same object, owned by anexos(). FonteCompletarSQL holds an EstiloSQL (entries,
 * keywords, tables) and the names whose fields were added. carregar fills it through
 * CarregarPalavrasChaveSQL, while atualizarAliases and acrescentarCamposDaTabela extend it from an
 * editor's text. Field reads all go through lerCampos, which picks the catalog call and connection
 * for the side's database kind. FonteCompletarPascal holds entries and call hints that carregar
 * replaces wholesale.
 */
#include "editors/code/completion_source.h"

#include "common/errors/ostravelt_error.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/text/variables.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/catalog/catalog_tables.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/module_connections.h"
#include "desktop/base/module_environment.h"
#include "engine/script/editor_lists.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The SQL styler before its first load.
QStringList palavrasIniciaisSQL()
{
    // A seed list, used only until a load replaces palavrasChave.
    return QStringLiteral("and begin break by close continue create deallocate declare delete do else end exec "
                          "fetch for from group having if inner insert join left like not on open or or_credor "
                          "order outer proc procedure repeat return right rollback select set to trans "
                          "transaction until update values where while")
        .split(QLatin1Char(' '));
}

// The Pascal styler before its first load.
QStringList entradasIniciaisPascal()
{
    return {QStringLiteral("fStrZeroStr"), QStringLiteral("IntToStr"),   QStringLiteral("StrToInt"),
            QStringLiteral("FloatToStr"),  QStringLiteral("StrToFloat"), QStringLiteral("Copy"),
            QStringLiteral("Inc"),         QStringLiteral("Result")};
}

QStringList dicasIniciaisPascal()
{
    return {QStringLiteral("ShowMessage(const Msg: string);"),
            QStringLiteral("MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; "
                           "HelpCtx: Longint): Integer);"),
            QStringLiteral("IntToStr(Value: Integer): String);"),
            QStringLiteral("StrToInt(const S: String): Integer);"),
            QStringLiteral("FloatToStr(Value: Extended): String);"),
            QStringLiteral("StrToFloat(const S: String): Extended);"),
            QStringLiteral("fStrZeroStr(_AZeros: String; _AQuant: Integer): String);"),
            QStringLiteral("Copy(const S: ShortString; Index, Count: Integer): ShortString;")};
}

template <typename Fonte>
Fonte* procurar(TDMOstravelt& dm, const QString& nome)
{
    // A null result is what makes doLado and doModulo create the source.
    return dm.anexos().findChild<Fonte*>(nome, Qt::FindDirectChildrenOnly);
}

// The kind of a side in the run context.
QString tipoDoLado(TDMOstravelt& dm, bool origem)
{
    // The context is read on each call, so the kind follows the current run context.
    const ContextoExecucao c = dm.contexto().snapshot();
    return origem ? c.TipoBaseOrigem : c.TipoBaseDestino;
}

// The analysis takes CR LF as the line break; the editors may hold lone LFs or CRs.
QString comQuebrasCRLF(const QString& sql)
{
    QString texto = sql;
    // For "a\r\nb\rc\nd" this gives "a\r\nb\r\nc\r\nd". Folding every break to LF first keeps an
    // existing CR LF from becoming CR CR LF.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The spelling under which a list holds a name, ignoring letter case; empty when it holds none.
QString nomeNaLista(const QStringList& lista, const QString& nome)
{
    // Only list items are trimmed, so callers pass a trimmed name.
    for (const QString& item : lista)
        if (item.trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return item.trimmed();
    return {};
}

}  // namespace

FonteCompletarSQL& FonteCompletarSQL::doLado(TDMOstravelt& dm, const QString& lado)
{
    // Only two object names exist per module, because anything but "Origem" maps to "Destino".
    const QString chave = lado == QLatin1String("Origem") ? QStringLiteral("Origem") : QStringLiteral("Destino");
    const QString nome = QStringLiteral("AdvSQLMemoStyler") + chave;
    if (FonteCompletarSQL* f = procurar<FonteCompletarSQL>(dm, nome))
        return *f;
    auto* fonte = new FonteCompletarSQL(dm, chave, &dm.anexos());
    fonte->setObjectName(nome);
    return *fonte;
}

FonteCompletarSQL::FonteCompletarSQL(TDMOstravelt& dm, QString lado, QObject* parent)
    : QObject(parent), dm_(dm), lado_(std::move(lado))
{
    // The entries offered before the first load.
    estilo_.autoCompletion = {QStringLiteral("SELECT"), QStringLiteral("WHERE")};
    estilo_.palavrasChave = palavrasIniciaisSQL();
}

void FonteCompletarSQL::esvaziar()
{
    // Keywords and tables stay; vazia() is now true, so the next carregarDoLado reads again.
    estilo_.autoCompletion.clear();
    listaAutoCompletarSQL_.clear();
    emit alterada();
}

void FonteCompletarSQL::esquecerAliases()
{
    listaAutoCompletarSQL_.clear();
}

QStringList FonteCompletarSQL::lerCampos(const QString& tabela, bool origem) const
{
    const QString tipo = tipoDoLado(dm_, origem);
    const AmbienteCatalogo ambiente = AmbienteCatalogoDoModulo(dm_);
    // The destination side goes straight to the catalog. The origin needs a connection layer for
    // its kind and yields no fields without one. A Zeos connection goes in the second connection
    // slot; any other layer goes in the first.
    if (!origem)
        return GetListaCamposDestino(tipo, tabela, ListaNomes, dm_, ambiente);
    const std::optional<Layer> camada = GetClasseConexao(tipo);
    if (!camada)
        return {};
    DbConnection& conexao = ConexaoDoModulo(dm_, *camada, true);
    const bool zeos = *camada == Layer::Zeos;
    return GetListaCamposOrigem(tipo, tabela, ListaNomes, zeos ? nullptr : &conexao, zeos ? &conexao : nullptr,
                                ambiente);
}

void FonteCompletarSQL::carregar(const QString& tabela, const QString& listaTabelas, bool limpar,
                                 const QString& ladoTabela)
{
    // ladoTabela picks only the connection the fields are read on; carga.tipo stays this side's
    // kind.
    const bool origem = (ladoTabela.isEmpty() ? lado_ : ladoTabela) == QLatin1String("Origem");
    CargaPalavrasChave carga;
    carga.tipo = tipoDoLado(dm_, lado_ == QLatin1String("Origem"));
    carga.tabela = tabela.trimmed();
    carga.listaTabelas = listaTabelas;
    carga.limpar = limpar;
    DbConnection& kb = dm_.SQLConectionBaseOstravelt();
    // Variables are read only on a connected knowledge base. A failure is logged and the load goes
    // on without them.
    if (kb.connected()) {
        try {
            carga.variaveis = GetListaVariaveis(dm_.contexto().snapshot().ConversaoAtualId, kb);
        } catch (const std::exception& e) {
            RegistrarErroDescartado("FonteCompletarSQL::carregar", e);   // no variables to offer
        }
    }
    // The callback captures this and is called while CarregarPalavrasChaveSQL runs.
    carga.lerCampos = [this, origem](const QString& t) { return lerCampos(t, origem); };
    if (limpar)
        listaAutoCompletarSQL_.clear();
    CarregarPalavrasChaveSQL(estilo_, carga);
    emit alterada();
}

void FonteCompletarSQL::carregarDoLado(const QString& tabela, bool limpar)
{
    // A second editor opening reuses the loaded words unless limpar asks for a fresh read.
    if (!limpar && !vazia())
        return;
    const bool origem = lado_ == QLatin1String("Origem");
    const QString tipo = tipoDoLado(dm_, origem);
    QString lista;
    // Without a layer or a connection the table list stays empty, but the load still runs.
    if (const std::optional<Layer> camada = GetClasseConexao(tipo)) {
        DbConnection& conexao = ConexaoDoModulo(dm_, *camada, origem);
        if (conexao.connected()) {
            const bool zeos = *camada == Layer::Zeos;
            lista = GetListaTabelas(tipo, zeos ? nullptr : &conexao, zeos ? &conexao : nullptr,
                                    AmbienteGradeDoModulo(dm_).configuracao);
        }
    }
    carregar(tabela, lista, limpar);
}

void FonteCompletarSQL::atualizarAliases(const QString& sql)
{
    const QString texto = comQuebrasCRLF(sql);
    EstadoAutoCompletar estado{estilo_.autoCompletion, listaAutoCompletarSQL_};
    const bool origem = lado_ == QLatin1String("Origem");
    // Field reads for the tables named in the text go through the same lerCampos as a load.
    AtualizarAutoCompletarSQL(texto, estado, [this, origem](const QString& t) { return lerCampos(t, origem); });
    const bool mudou = estado.autoCompletion != estilo_.autoCompletion;
    estilo_.autoCompletion = std::move(estado.autoCompletion);
    // The names list is taken over whether or not the entries changed.
    listaAutoCompletarSQL_ = std::move(estado.listaAutoCompletarSQL);
    if (mudou)
        emit alterada();
}

void FonteCompletarSQL::acrescentarCamposDaTabela(const QString& nome, const QString& sql)
{
    const QString nomeDigitado = nome.trimmed();
    if (nomeDigitado.isEmpty())
        return;
    const QString prefixo = nomeDigitado + QLatin1Char('.');
    QStringList& entradas = estilo_.autoCompletion;
    // If any entry already starts with "Album." (ignoring case) the fields were added before, so
    // nothing is read again.
    if (std::any_of(entradas.cbegin(), entradas.cend(),
                    [&](const QString& e) { return e.trimmed().startsWith(prefixo, Qt::CaseInsensitive); }))
        return;
    QString tabela = nomeNaLista(estilo_.tabelas, nomeDigitado);
    if (tabela.isEmpty()) {
        const QString texto = comQuebrasCRLF(sql);
        QStringList nomeadas;
        for (const QString& chave : {QStringLiteral("FROM "), QStringLiteral("JOIN ")})
            nomeadas << GetPalavrasAposChave(texto, chave, 1);
        tabela = nomeNaLista(nomeadas, nomeDigitado);
    }
    if (tabela.isEmpty())
        return;
    QStringList campos;
    try {
        campos = lerCampos(tabela, lado_ == QLatin1String("Origem"));
    } catch (const std::exception& e) {
        RegistrarErroDescartado("FonteCompletarSQL::acrescentarCamposDaTabela", e);   // no fields to offer
        return;
    }
    if (campos.isEmpty())
        return;
    // Recording the name lets esvaziar, esquecerAliases and a limpar load forget it.
    if (!listaAutoCompletarSQL_.contains(nomeDigitado, Qt::CaseInsensitive))
        listaAutoCompletarSQL_ << nomeDigitado;
    for (const QString& campo : std::as_const(campos))
        if (const QString entrada = prefixo + campo.trimmed(); !entradas.contains(entrada, Qt::CaseInsensitive))
            entradas << entrada;
    emit alterada();
}

FonteCompletarPascal& FonteCompletarPascal::doModulo(TDMOstravelt& dm)
{
    const QString nome = QStringLiteral("AdvPascalMemSytyle");
    if (FonteCompletarPascal* f = procurar<FonteCompletarPascal>(dm, nome))
        return *f;
    auto* fonte = new FonteCompletarPascal(dm, &dm.anexos());
    fonte->setObjectName(nome);
    return *fonte;
}

FonteCompletarPascal::FonteCompletarPascal(TDMOstravelt& dm, QObject* parent)
    : QObject(parent), dm_(dm), entradas_(entradasIniciaisPascal()), dicas_(dicasIniciaisPascal())
{
}

QString FonteCompletarPascal::dicaDe(const QString& nome) const
{
    if (nome.isEmpty())
        return {};
    for (const QString& dica : dicas_) {
        // For "IntToStr(Value: Integer): String);" the first of ( : ; is at index 8, so the name
        // is "IntToStr". A hint with none of them is compared whole.
        const qsizetype fim = dica.indexOf(QRegularExpression(QStringLiteral("[(:;]")));
        if (dica.left(fim < 0 ? dica.size() : fim).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return dica;
    }
    return {};
}

void FonteCompletarPascal::carregar(const QStringList* extra, int conversaoId)
{
    DbConnection& kb = dm_.SQLConectionBaseOstravelt();
    // A null connection leaves out the project's user functions.
    DbConnection* conexao = kb.connected() ? &kb : nullptr;
    // Both lists are replaced, so the seed entries and hints are gone after the first load.
    entradas_ = ListaAutoCompletarCode(extra, conexao, conversaoId);
    dicas_ = ListaHintsCode(conexao, conversaoId);
    emit alterada();
}
