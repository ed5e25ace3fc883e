/*
 * Loads a table's active value-mapping settings and each setting's file into TListFromTo lists,
 * and gives a receiving field's literal from the mapped value of the row's key or, when no mapping
 * row matches, from the source value. CarregarDeparaTabela builds the lists first.
 * ChavesOrigemDepara, built from them, passes every source row's keys to the lists that hold old
 * keys. ValorDepara then looks each record up through buscar, which reads how that old key was
 * settled by those keys. Failures to load a file are logged and leave that mapping empty rather
 * than stopping the run.
 */
#include "engine/record/value_mappings.h"

#include "common/errors/ostravelt_error.h"
#include "common/connection/db_connection.h"
#include "common/kb/kb_error.h"
#include "common/files/memory_table.h"
#include "common/repository/project_repository_query.h"
#include "common/repository/project_repository_value_mappings.h"
#include "engine/record/source_row.h"
#include "engine/record/value_literals.h"
#include "engine/record/value_refusal.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace {

// The file column holding each row's key; a file without it is reported unreadable and gives no
// rows.
const QString kColunaChave = QStringLiteral("OVT_SOURCE");
// Separates field names in the settings text and in a marker, e.g. "A||B".
const QString kSeparadorCampos = QStringLiteral("||");

// Suffix of every log line, e.g. n = 3 gives " Thread (3)".
QString thread(int n) { return QStringLiteral(" Thread (") + QString::number(n) + QLatin1Char(')'); }

// The mapping's file path and receiving fields, from its settings row.
struct ConfiguracaoArquivo {
    QString caminho;
    QStringList campos;
};

ConfiguracaoArquivo lerConfiguracaoArquivo(int deparaId, DbConnection& conexao)
{
    // An empty field setting splits into one empty name, not into no names.
    return {GetArquivoDepara(deparaId, conexao),
            GetConfigDepara(deparaId, kDeparaCamposDestino, conexao).split(kSeparadorCampos)};
}

void avisar(const LogsRegistro& logs, const QString& linha)
{
    logs.logar(linha);
}

// The source names of a marker "{<" + names joined by "||" + ">}".
QStringList nomesDoMarcador(const QString& padrao)
{
    // Every "{<" and ">}" is removed wherever it stands, so "{<A||B>}" gives A and B, and any text
    // around the marker stays in the first or last name.
    QString marcador = padrao;
    marcador.remove(QStringLiteral("{<"));
    marcador.remove(QStringLiteral(">}"));
    return marcador.split(kSeparadorCampos);
}

// The key of the current row: the texts of the fields, the separator between them, as the
// editor's queries join them. A field the row lacks raises ErroValorCampo.
QString chaveDaLinha(const QStringList& nomes, const LinhaOrigem& linha, const RegionalSettings& regional)
{
    // Example: A = 1 and B = 23 give "1", the separator, "23", in the marker's order; null values
    // read as "", so a row of nulls gives a blank key.
    QString chave;
    bool primeiro = true;
    for (const QString& nome : nomes) {
        const int i = linha.indice(nome);
        if (i < 0)
            throw ErroValorCampo(QStringLiteral("Campo '%1' não encontrado.").arg(Aparar(nome)));
        if (!primeiro)
            chave += kSeparadorChaveDepara;
        primeiro = false;
        chave += TextoValorOrigem(linha.valor(i), linha.tipo(i), regional);
    }
    return chave;
}

// Whether the field's value is looked up in the mappings (the record pipeline's rule).
bool campoComDepara(const CampoConversao& c)
{
    // Only fields this rule selects are looked up by ValorDepara, so only their keys settle the
    // old keys.
    return c.autoIncremento == QLatin1String("N") && c.padrao != QLatin1String("NULL")
        && c.padrao.contains(QLatin1Char('{')) && !c.padrao.contains(QLatin1Char('['));
}

}  // namespace

void TListFromTo::indexar(bool chavesAntigas)
{
    // All three indexes are rebuilt, so indexing again keeps nothing of the earlier rows.
    indice_.clear();
    indiceAntigas_.clear();
    antigas_ = ChavesAntigasDepara();
    indice_.reserve(FDataFromTo.size());
    // Rows are taken in file order and the first row of a duplicated key wins, in both indexes.
    // Without chavesAntigas every key goes into indice_, with a separator or not.
    for (int i = 0; i < FDataFromTo.size(); ++i) {
        const QString& chave = FDataFromTo.at(i).Key;
        if (chavesAntigas && ChavesAntigasDepara::antiga(chave)) {
            antigas_.incluirAntiga(chave);
            if (!indiceAntigas_.contains(chave))
                indiceAntigas_.insert(chave, i);
        } else if (!indice_.contains(chave)) {
            indice_.insert(chave, i);
        }
    }
}

const TDataFromTo* TListFromTo::procurar(const QString& chave) const
{
    // Exact match only; old keys are never found here.
    const auto it = indice_.constFind(chave);
    return it == indice_.constEnd() ? nullptr : &FDataFromTo.at(*it);
}

BuscaDepara TListFromTo::buscar(const QString& chave) const
{
    BuscaDepara b;
    b.linha = procurar(chave);
    // An old key is tried only when the exact key is absent, the file has old keys, and the asked
    // key has a separator.
    if (b.linha || indiceAntigas_.isEmpty() || ChavesAntigasDepara::antiga(chave))
        return b;
    const QString junta = ChavesAntigasDepara::juntar(chave);
    const auto it = indiceAntigas_.constFind(junta);
    if (it == indiceAntigas_.constEnd())
        return b;
    QString dona;
    // The row is used only when the old key is Unica and owned by this very key. Any other
    // outcome, a key never passed to the old-key bookkeeping included, marks the lookup ambiguous
    // instead.
    if (antigas_.situacao(junta, &dona) == ChavesAntigasDepara::Situacao::Unica && dona == chave) {
        b.linha = &FDataFromTo.at(*it);
    } else {
        b.ambigua = true;
        b.chaveAntiga = junta;
    }
    return b;
}

bool TListFromTo::recebe(const QString& campoDestino) const
{
    // Letter case is ignored, but blanks around a name count.
    for (const QString& c : FFieldName)
        if (c.compare(campoDestino, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ChavesOrigemDepara::ChavesOrigemDepara(DeparaTabela& depara, const std::vector<CampoConversao>& campos)
{
    // Only lists with old keys need the source keys; every other list gets no entry.
    for (TListFromTo& lista : depara.mapeamentos) {
        if (!lista.temChavesAntigas())
            continue;
        Mapeamento m{&lista, {}};
        for (const CampoConversao& c : campos)
            if (campoComDepara(c) && lista.recebe(c.destino)) {
                const QStringList nomes = nomesDoMarcador(c.padrao);
                // Fields sharing a marker form the same key, so each distinct marker is read once
                // per row.
                if (!m.marcadores.contains(nomes))
                    m.marcadores << nomes;
            }
        mapeamentos_.push_back(std::move(m));
    }
}

void ChavesOrigemDepara::considerar(const LinhaOrigem& linha, const FormatosConversao& formatos)
{
    // Called once per source row, before lookups rely on the old keys.
    for (const Mapeamento& m : mapeamentos_)
        for (const QStringList& nomes : m.marcadores) {
            QString chave;
            try {
                chave = chaveDaLinha(nomes, linha, formatos.regional);
            } catch (const ErroValorCampo&) {
                continue;   // the lookup itself reports the missing field, record by record
            }
            // Blank keys are never looked up, so they would only settle old keys wrongly.
            if (!ChaveDeparaEmBranco(chave))
                m.lista->considerarChave(chave);
        }
}

QVector<TDataFromTo> CarregarArquivoDepara(int AFromToId, DbConnection& AConexao, const LogsRegistro& logs, int AThread)
{
    const ConfiguracaoArquivo config = lerConfiguracaoArquivo(AFromToId, AConexao);
    const QString caminho = Aparar(config.caminho);
    QVector<TDataFromTo> linhas;
    // A mapping that cannot be applied is said so: otherwise the records would silently
    // get their source values.
    if (caminho.isEmpty()) {
        avisar(logs, QStringLiteral("Atenção: Depara (") + QString::number(AFromToId)
                         + QStringLiteral(") sem Arquivo Depara vinculado; serão gravados os valores de origem.")
                         + thread(AThread));
        return linhas;
    }
    // A missing file, like a missing path or an unreadable file below, gives no rows after a
    // warning, so the run goes on with source values.
    if (!QFileInfo(caminho).isFile()) {
        avisar(logs, QStringLiteral("Atenção: Arquivo Depara não encontrado: ") + caminho
                         + QStringLiteral("; serão gravados os valores de origem.") + thread(AThread));
        return linhas;
    }
    logs.logExecucao(QStringLiteral("Carregando Arquivo Depara: ") + caminho + thread(AThread));
    TabelaMemoria tabela;
    try {
        tabela = TabelaMemoria::carregarArquivo(caminho);
        if (tabela.indiceColuna(kColunaChave) < 0)
            throw TabelaMemoriaErro(QStringLiteral("O arquivo não tem a coluna %1.").arg(kColunaChave).toStdString());
    } catch (const TabelaMemoriaErro& e) {
        avisar(logs, QStringLiteral("Atenção: Arquivo Depara não pôde ser lido: ") + caminho + QStringLiteral(" Erro(")
                         + TextoErro(e) + QStringLiteral("); serão gravados os valores de origem.")
                         + thread(AThread));
        return linhas;
    }

    const int chave = tabela.indiceColuna(kColunaChave);
    struct Coluna {
        QString campo;
        int indice;
    };
    QVector<Coluna> colunas;
    for (const QString& c : config.campos) {
        const QString campo = Aparar(c);
        const int indice = tabela.indiceColuna(campo);
        // A missing column is warned about but kept with index -1, so the rows still load the
        // other columns.
        if (indice < 0)
            avisar(logs, QStringLiteral("Atenção: o Arquivo Depara ") + caminho + QStringLiteral(" não tem a coluna ")
                             + campo + QStringLiteral("; o campo ficará sem valor de/para.") + thread(AThread));
        colunas.push_back({campo, indice});
    }
    linhas.reserve(tabela.quantidadeLinhas());
    for (int i = 0; i < tabela.quantidadeLinhas(); ++i) {
        TDataFromTo linha;
        // Key and values are kept as text, as the key formed from the row is text.
        linha.Key = tabela.valor(i, chave).toString();
        for (const Coluna& c : colunas)
            if (c.indice >= 0)
                linha.Values.push_back({c.campo, tabela.valor(i, c.indice).toString()});
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

DeparaTabela CarregarDeparaTabela(int ATabelaId, int AConversaoId, DbConnection& AConexao, const LogsRegistro& logs,
                                  int AThread)
{
    DeparaTabela d;
    d.limparVinculo.clear();
    d.ids.clear();
    // The blanks of the flag and the ids get their defaults whichever way this ends.
    struct Padroes {
        DeparaTabela& d;
        ~Padroes()
        {
            // Runs in the destructor, so the defaults are set after the body ends, by return or by
            // exception.
            if (Aparar(d.limparVinculo).isEmpty())
                d.limparVinculo = QStringLiteral("N");
            if (Aparar(d.ids).isEmpty())
                d.ids = QStringLiteral("0");
        }
    } padroes{d};

    struct Configuracao {
        int id;
        int tabela;
        QString campos;
        QString limpar;
        QString comparados;
    };
    QVector<Configuracao> configuracoes;
    {
        // The query lives in its own block, so it is finished before the loop below, whose loads
        // run further queries on the same connection.
        QSqlQuery q = ExecutarNaBase(
            AConexao,
            QStringLiteral("SELECT FS.VESK_FROMTO_SETTINGS_ID, FS.VESK_CONVERSAO_TABELAS_ID, "
                           "FS.VESK_FROMTO_SETTINGS_FIELD_T_GT, FS.VESK_FROMTO_SETTINGS_CL_PATH, "
                           "FS.VESK_FROMTO_SETTINGS_FIELD_T_DP "
                           "FROM VESK_FROMTO_SETTINGS FS WHERE FS.VESK_CONVERSAO_ID = ? AND "
                           "FS.VESK_CONVERSAO_TABELAS_ID = ? AND FS.VESK_FROMTO_SETTINGS_ACTIVE = 'S' "
                           "ORDER BY FS.VESK_FROMTO_SETTINGS_ID"),
            {AConversaoId, ATabelaId});
        while (ProximoRegistro(q))
            configuracoes.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                                     Aparar(q.value(3).toString()), q.value(4).toString()});
    }
    for (const Configuracao& c : configuracoes) {
        TListFromTo lista;
        // The flag takes each setting's value while it is empty or "N"; once any other value is
        // taken, it stays.
        if (d.limparVinculo.isEmpty() || d.limparVinculo == QLatin1String("N"))
            d.limparVinculo = c.limpar;
        lista.FTableId = c.tabela;
        lista.FFieldName = c.campos.split(kSeparadorCampos);
        lista.FDataFromTo = CarregarArquivoDepara(c.id, AConexao, logs, AThread);
        // Old keys are sought only when the setting compares more than one field, e.g. "A||B".
        lista.indexar(c.comparados.split(kSeparadorCampos).size() > 1);
        if (lista.temChavesAntigas()) {
            // Written before the keys had a separator: (1, 23) and (12, 3) both wrote "123".
            // Such a key is applied where one key of the source alone runs together into it.
            lista.arquivo = Aparar(GetArquivoDepara(c.id, AConexao));
            avisar(logs, QStringLiteral("Atenção: o Arquivo Depara ") + lista.arquivo
                             + QStringLiteral(" foi gravado sem separador entre os campos comparados; cada chave antiga "
                                              "será aplicada à chave da origem que a forma, e os registros de uma chave "
                                              "antiga formada por mais de uma chave da origem serão recusados. Abra o "
                                              "De/Para, carregue o arquivo e grave-o novamente.")
                             + thread(AThread));
        }
        d.mapeamentos.push_back(std::move(lista));
        // Example: settings 4 and 7 with "S" give "4, 7"; with none, the defaults set "0".
        if (c.limpar == QLatin1String("S")) {
            if (!d.ids.isEmpty())
                d.ids += QStringLiteral(", ");
            d.ids += QString::number(c.id);
        }
    }
    return d;
}

ResultadoDepara ValorDepara(const QString& padrao, const QString& campoDestino, const QString& tipo,
                            const QString& campoOrigem, int tabelaId, const DeparaTabela& depara,
                            const LinhaOrigem& linha, const FormatosConversao& f, const LogsRegistro& logs,
                            int gravados)
{
    // A field the row lacks raises here, before any mapping is searched.
    const QString chave = chaveDaLinha(nomesDoMarcador(padrao), linha, f.regional);

    ResultadoDepara r;
    std::optional<QString> mapeado;
    const TListFromTo* ambigua = nullptr;   // the last mapping whose old key leaves the record's key in doubt
    QString chaveAntiga;
    if (!ChaveDeparaEmBranco(chave)) {
        const QString alvo = Aparar(campoDestino).toUpper();
        // Every mapping of the table that receives the field is searched, and a later mapping that
        // finds a row replaces the value of an earlier one.
        for (const TListFromTo& m : depara.mapeamentos) {
            if (m.FTableId != tabelaId || !m.recebe(campoDestino))
                continue;
            const BuscaDepara busca = m.buscar(chave);
            if (busca.ambigua) {
                ambigua = &m;
                chaveAntiga = busca.chaveAntiga;
            }
            if (!busca.linha)
                continue;
            // A later mapping that finds a row clears an earlier doubt; only a doubt still left
            // after the last mapping refuses the record.
            ambigua = nullptr;
            r.encontrado = true;
            // Cleared so that a row lacking this field's column gives no value instead of keeping
            // an earlier mapping's value.
            mapeado.reset();
            for (const TValueFromTo& v : busca.linha->Values)
                if (Aparar(v.Campo).toUpper() == alvo) {
                    mapeado = v.Value;
                    break;
                }
        }
    }
    // The mapping would give this key a value if one could tell which key its old key was
    // made for: the source value must not stand in for it.
    if (ambigua)
        throw ErroValorRecusado(
            QStringLiteral("Registro recusado: a chave %1 do campo %2 forma a chave antiga %3 do Arquivo Depara %4, "
                           "gravado sem separador entre os campos comparados, e mais de uma chave da origem forma essa "
                           "chave antiga. Abra o De/Para, carregue o arquivo, refaça o vínculo dessa chave e grave-o "
                           "novamente.")
                .arg(ValorParaMensagem(ChaveDeparaExibida(chave)), Aparar(campoDestino),
                     ValorParaMensagem(chaveAntiga), ambigua->arquivo));

    if (r.encontrado) {
        const QString texto = mapeado.value_or(QString());
        r.textoMapeado = texto;
        // A found row with a blank value writes NULL, not the source value.
        if (Aparar(texto).isEmpty()) {
            r.valor = QStringLiteral("NULL");
            return r;
        }
        if (tipo == QLatin1String("S") || tipo == QLatin1String("BL")) {
            r.valor = LiteralTextoConversao(texto, f);
        } else if (tipo == QLatin1String("I") || tipo == QLatin1String("N")) {
            r.valor = TextoNumerico(texto, campoDestino);
        } else if (tipo == QLatin1String("D") || tipo == QLatin1String("T") || tipo == QLatin1String("TS")
                   || tipo == QLatin1String("DT")) {
            // For date types the caller receives the literal, not the raw mapped text.
            r.valor = LiteralTipoDeTexto(tipo, Aparar(texto), f);
            r.textoMapeado = r.valor;
        } else if (tipo == QLatin1String("B")) {
            const auto b = LerBooleano(texto);
            // A text that is not a recognised Boolean is written as a string literal.
            r.valor = b ? LiteralBooleano(*b, f.tipoDestino) : LiteralTextoConversao(texto, f);
        }
        // Type codes that no branch handles leave the literal empty, and so write NULL.
        if (r.valor.isEmpty())
            r.valor = QStringLiteral("NULL");
        return r;
    }

    // No mapping row matched: the source value is written, or NULL when there is no source field.
    if (campoOrigem.isEmpty()) {
        r.valor = QStringLiteral("NULL");
        return r;
    }
    // No default and no column index are given, so LiteralCampo takes the source column and looks
    // it up itself.
    EntradaLiteral e;
    e.tipo = tipo;
    e.campoOrigem = campoOrigem;
    e.gravados = gravados;
    const ResultadoLiteral l = LiteralCampo(e, linha, f, logs);
    r.valor = l.valor.isEmpty() ? QStringLiteral("NULL") : l.valor;
    r.parametro = l.parametro;
    return r;
}
