/*
 * Builds each record's write statement for one conversion table from a source row, and runs it on
 * the target. LerCamposTabelaConversao reads the table's field setup from the knowledge base. The
 * RegistrosTabela constructor turns that setup into per-table state once: the target columns, the
 * statement form, each field's default with its variables replaced, and the flags montarCampo
 * tests. montar then takes one row at a time: it maps the source columns, builds every field's
 * literal through montarCampo, applies keep conditions and decides between a refusal and bound
 * values. executar and executarComando run the result, refusing file kinds that are read through a
 * copy.
 */
#include "engine/record/record_values.h"

#include "common/errors/ostravelt_error.h"
#include "common/connection/db_connection.h"
#include "common/text/general_routines.h"
#include "common/kb/kb_error.h"
#include "common/repository/project_repository_query.h"
#include "common/ui/silent_cancel.h"
#include "common/text/variables.h"
#include "dbaccess/dialect/field_types.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "dbaccess/script/statement_splitter.h"
#include "dbaccess/dialect/write_statements.h"
#include "engine/record/field_code.h"
#include "engine/record/field_placeholders.h"
#include "engine/script/code_implement.h"
#include "engine/script/script_error.h"
#include "engine/record/silent_hooks.h"
#include "engine/record/source_row.h"
#include "engine/record/target_columns.h"
#include "engine/record/value_literals.h"
#include "engine/record/value_mappings.h"
#include "engine/record/value_refusal.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace {

// Passes of the variable replacement of a default before a chain counts as a circle.
constexpr int kMaximoPassos = 64;

// The text that stands for no value: a field with this default has no default, and an empty
// literal becomes it.
const QString kNull = QStringLiteral("NULL");

// For example thread(3) gives " Thread (3)", appended to log lines.
QString thread(int n) { return QStringLiteral(" Thread (") + QString::number(n) + QLatin1Char(')'); }

// The field with what is prepared once per table.
struct Campo {
    // The setup as LerCamposTabelaConversao read it; the flags below are derived from it once in
    // the constructor.
    CampoConversao c;
    CampoGravacao gravacao;
    QString tipo;                     // type code
    bool recebe = false;              // in the statement's field list
    int indicePadrao = 0;             // entry in the table's list of default entries
    QString condicaoUpdate;           // variables replaced; blank: none
    int indiceOrigem = -1;            // the source field's column in the row (Estado::indexar)
    const TFieldDef* coluna = nullptr;   // what the target column holds; null: unknown
    // Made once per table: what every record of the field asks again.
    bool autoIncremento = false;      // autoIncremento is not "N"
    bool comPadrao = false;           // a default, "NULL" not counting (a sequence's is read anew)
    bool comCodigo = false;           // codigoAtivo is "S"
    bool comCondicaoUpdate = false;   // condicaoUpdate is not blank
    EntradaLiteral entrada;           // the literal's input, but for the record's part
};

}  // namespace

// Per-table state behind RegistrosTabela. montar changes it record by record: sequences in padroes
// advance, the row's column indexes are refreshed and each field's literal input is updated.
// Records therefore depend on the order in which they are built.
struct RegistrosTabela::Estado {
    AmbienteRegistros amb;
    int tabelaId = 0;
    TabelaGravacao tabela;
    // Made from tabela only after every field was added to it.
    std::unique_ptr<FormaGravacao> forma;
    std::vector<Campo> campos;
    // Held in upper case: a field receives when its destination in upper case is listed.
    QStringList recebem;
    // The default entry of every field: variables replaced; for an auto-increment field
    // the last number of its sequence, advanced record by record.
    QStringList padroes;
    SilentUiHooks silencio;
    // The row fields the source columns were looked up in: held, so that a row with other
    // fields is always told apart and looked up again.
    std::optional<TFields> camposIndexados;
    // Left empty when there is no target connection, so column checks apply only on a run that
    // writes.
    ColunasDestino colunas;
    // The target column each ":" + source field reference of a blob field is bound to.
    QHash<QString, const TFieldDef*> colunaDoParametro;
    // Each field's literal input points into this value; Estado lives behind a unique_ptr, so the
    // pointer stays valid.
    std::optional<PadroesDataConversao> padroesData;

    const FormatosConversao& formatos() const { return *amb.formatos; }
    const LogsRegistro& logs() const { return amb.logs; }
    // Falls back to silent hooks when the run gives no interface.
    UiHooks& ui() { return amb.ui ? *amb.ui : silencio; }

    QString variaveisDoPadrao(const QString& padrao);
    void indexar(const LinhaOrigem& linha);
    void montarCampo(Campo& campo, const LinhaOrigem& linha, int gravados, RegistroGravacao& registro,
                     RegistroMontado& r, bool& skip, QString& valor);
    void relatarErro(const Campo& campo, const LinhaOrigem& linha, const QString& mensagem) const;
    QString mensagemErroCampo(const Campo& campo, const LinhaOrigem& linha, const QString& mensagem) const;
    QVariantList valoresVinculados(const QString& comando, const LinhaOrigem& linha) const;
};

// Reads only the fields marked to convert, in target position order. The mode, cleaning condition
// and target table repeat on every joined row and are taken from the first. With no rows, the
// table's values keep their defaults and the field list is empty. COALESCE turns a missing default
// into "NULL" and missing flags into "N".
CamposTabelaConversao LerCamposTabelaConversao(int tabelaId, DbConnection& baseConhecimento)
{
    const QString sql = QStringLiteral(
        "SELECT FCC.VESK_CONVERSAO_CAMPO_ORIGEM, "
        "COALESCE(FCC.VESK_CONVERSAO_CAMPO_DEFAULT, 'NULL') AS VESK_CONVERSAO_CAMPO_DEFAULT, "
        "CT.VESK_CONVERSAO_TP_EXEC, CT.VESK_CONVERSAO_TP_EXEC_CONDICA, "
        "COALESCE(FCC.VESK_CONVERSAO_CAMPO_DEST_ATIN, 'N') AS VESK_CONVERSAO_CAMPO_DEST_ATIN, "
        "FCC.VESK_CONVERSAO_CAMPOS_ID, FCC.VESK_CONVERSAO_CAMPO_DESTINO, FCC.VESK_CONVERSAO_CAMPO_DEST_TPCP, "
        "COALESCE(FCC.VESK_CONVERSAO_CAMPOS_MATCH, 'N') AS VESK_CONVERSAO_CAMPOS_MATCH, "
        "COALESCE(FCC.VESK_CONVERSAO_CAMPO_PK, 'N') AS VESK_CONVERSAO_CAMPO_PK, "
        "FCC.VESK_CONVERSAO_CAMPOS_MANTER, FCC.VESK_CONVERSAO_CAMPOS_MANTER_C, "
        "COALESCE(FCC.VESK_CONVERSAO_CAMPOS_CODE_ATV, 'N') AS VESK_CONVERSAO_CAMPOS_CODE_ATV, "
        "FCC.VESK_CONVERSAO_CAMPOS_CODE, FCC.VESK_CONVERSAO_CAMPOS_CONDIUP, "
        "CT.VESK_CONVERSAO_TABELA_DESTINO, FCC.VESK_CONVERSAO_CAMPO_DEST_POSI "
        "FROM VESK_CONVERSAO_TABELAS CT "
        "INNER JOIN VESK_CONVERSAO_CAMPOS FCC ON FCC.VESK_CONVERSAO_TABELAS_ID = CT.VESK_CONVERSAO_TABELAS_ID "
        "WHERE CT.VESK_CONVERSAO_TABELAS_ID = ? AND FCC.VESK_CONVERSAO_CONVERTE = 'S' "
        "ORDER BY FCC.VESK_CONVERSAO_CAMPO_DEST_POSI");
    // The table id is bound, not pasted into the text.
    QSqlQuery q = ExecutarNaBase(baseConhecimento, sql, {tabelaId});

    CamposTabelaConversao t;
    t.tabelaId = tabelaId;
    bool primeira = true;
    while (ProximoRegistro(q)) {
        if (primeira) {
            t.modo = q.value(2).toInt();
            t.condicaoLimpeza = q.value(3).toString();
            t.tabelaDestino = Aparar(q.value(15).toString());
            primeira = false;
        }
        CampoConversao c;
        c.origem = Aparar(q.value(0).toString());
        c.padrao = Aparar(q.value(1).toString());
        c.autoIncremento = Aparar(q.value(4).toString());
        // A blank that survived COALESCE still means "no auto-increment".
        if (c.autoIncremento.isEmpty())
            c.autoIncremento = QStringLiteral("N");
        c.id = q.value(5).toInt();
        c.destino = Aparar(q.value(6).toString());
        c.tipoNome = Aparar(q.value(7).toString());
        c.match = Aparar(q.value(8).toString()) == QLatin1String("S");
        c.chave = Aparar(q.value(9).toString()) == QLatin1String("S");
        // NULL becomes an empty text, which montar reads as "no keep condition".
        c.manter = q.value(10).isNull() ? QString() : Aparar(q.value(10).toString());
        c.codigoAtivo = Aparar(q.value(12).toString());
        c.codigo = q.value(13).toString();
        c.condicaoUpdate = q.value(14).toString();
        c.posicao = q.value(16).toInt();
        t.campos.push_back(std::move(c));
    }
    return t;
}

// Text without "@" is returned as it is. Otherwise replacement repeats until no "@" is left or a
// pass changes nothing. For example "@A" becomes "@B", then "x": two passes. A circle such as "@A"
// and "@B" naming each other stops once kMaximoPassos passes are spent, because the text is then
// compared with itself. The unfound text is logged: the run log gets the line, then a blank line;
// the schedule log gets the blank line first.
QString RegistrosTabela::Estado::variaveisDoPadrao(const QString& padrao)
{
    if (!padrao.contains(QLatin1Char('@')))
        return padrao;
    const QString tipo = formatos().tipoLiteral;
    // Replaced values are written as text literals of the configured literal type.
    const LiteralTexto literal = [tipo](const QString& valor) { return LiteralTextoSQL(valor, tipo); };
    auto trocar = [&](const QString& texto) {
        return TrocarVariaveis(texto, amb.conversaoId, *amb.baseConhecimento, formatos().regional, literal);
    };
    QString atual = trocar(padrao);
    for (int passo = 0; atual.contains(QLatin1Char('@')); ++passo) {
        const QString novo = passo < kMaximoPassos ? trocar(atual) : atual;
        if (novo == atual) {
            const QString linha =
                QStringLiteral("Variável não encontrada ") + atual + QStringLiteral(" no valor Default") + thread(amb.threadId);
            logs().logExecucao(linha);
            logs().logExecucao(QString());
            logs().logAgendamento(QString());
            logs().logAgendamento(linha);
            break;
        }
        atual = novo;
    }
    return atual;
}

// Raises when no formats are given, or when some default or update condition uses variables and
// there is no knowledge base connection.
RegistrosTabela::RegistrosTabela(const CamposTabelaConversao& campos, const AmbienteRegistros& ambiente)
    : e_(std::make_unique<Estado>())
{
    Estado& e = *e_;
    e.amb = ambiente;
    e.tabelaId = campos.tabelaId;
    if (!e.amb.formatos)
        throw std::invalid_argument("RegistrosTabela sem formatos de conversão");
    e.tabela.tabelaDestino = campos.tabelaDestino;
    e.tabela.modo = campos.modo;
    // The target's columns: the statements name them as its catalogue holds them, and on
    // a run that writes, values a column would change are refused.
    DbConnection* catalogo = e.amb.destino ? e.amb.destino : e.amb.catalogo;
    const ColunasDestino colunas =
        catalogo && !campos.tabelaDestino.isEmpty() ? ColunasDestino(*catalogo, campos.tabelaDestino) : ColunasDestino();
    if (e.amb.destino)
        e.colunas = colunas;
    for (const CampoConversao& c : campos.campos) {
        CampoGravacao g;
        g.destino = c.destino;
        g.origem = c.origem;
        g.posicao = c.posicao;
        g.match = c.match;
        g.chave = c.chave;
        // Statements name the column as the catalogue spells it.
        g.coluna = colunas.nomeNoCatalogo(c.destino);
        e.tabela.campos.push_back(g);
    }
    e.padroesData.emplace(e.formatos());
    e.forma = std::make_unique<FormaGravacao>(e.tabela, e.formatos().tipoDestino);
    e.recebem = e.forma->camposRecebem();
    if (e.amb.script)
        e.amb.script->ForgetCompiled();

    // The fields in the order of the statement's lists (position order, as read).
    for (const CampoConversao& c : campos.campos) {
        Campo campo;
        campo.c = c;
        campo.gravacao = CampoGravacao{c.destino, c.origem, QStringLiteral("S"), c.posicao, c.match, c.chave};
        campo.tipo = GetFieldTypeRes(c.tipoNome, e.ui());
        campo.recebe = e.recebem.contains(c.destino.toUpper());
        campo.indicePadrao = int(e.padroes.size());
        campo.coluna = e.colunas.coluna(c.destino);
        // When several blob fields share one source reference, the first field's column is the one
        // the parameter is bound to.
        if (campo.tipo == QLatin1String("BL") && !c.origem.isEmpty() && !e.colunaDoParametro.contains(c.origem.toUpper()))
            e.colunaDoParametro.insert(c.origem.toUpper(), campo.coluna);
        // padroes is filled in field order, so each field's indicePadrao is its position in it.
        e.padroes << c.padrao;
        e.campos.push_back(std::move(campo));
    }
    // Variables of defaults and update conditions are read once per table: the knowledge
    // base is not asked again for every record.
    const bool precisaBase = std::any_of(e.campos.begin(), e.campos.end(), [](const Campo& c) {
        return c.c.padrao.contains(QLatin1Char('@')) || c.c.condicaoUpdate.contains(QLatin1Char('@'));
    });
    if (precisaBase && !e.amb.baseConhecimento)
        throw std::invalid_argument("RegistrosTabela sem conexão com a base de conhecimento para as variáveis");
    for (Campo& campo : e.campos) {
        // An auto-increment field's sequence starts from the replaced value.
        e.padroes[campo.indicePadrao] = e.variaveisDoPadrao(campo.c.padrao);
        // Update conditions are used only in modes 3 and 4; in other modes the field keeps none
        // and comCondicaoUpdate stays false.
        if (!Aparar(campo.c.condicaoUpdate).isEmpty() && (e.tabela.modo == 3 || e.tabela.modo == 4)) {
            campo.condicaoUpdate = campo.c.condicaoUpdate.contains(QLatin1Char('@'))
                ? TrocarVariaveisSQL(campo.c.condicaoUpdate, e.amb.conversaoId, e.amb.threadId,
                                     *e.amb.baseConhecimento, e.formatos(), e.logs())
                : campo.c.condicaoUpdate;
        }
        campo.autoIncremento = campo.c.autoIncremento != QLatin1String("N");
        campo.comCodigo = campo.c.codigoAtivo == QLatin1String("S");
        campo.comCondicaoUpdate = !Aparar(campo.condicaoUpdate).isEmpty();
        const QString& padrao = e.padroes.at(campo.indicePadrao);
        campo.entrada.tipo = campo.tipo;
        // Only the exact text "NULL" means no default. A sequence field's flag is recomputed in
        // montarCampo from the current entry.
        campo.comPadrao = padrao != kNull;
        campo.entrada.padrao = campo.comPadrao ? std::optional<QString>(padrao) : std::nullopt;
        campo.entrada.campoOrigem = campo.c.origem;
        campo.entrada.campoDestino = campo.c.destino;
        campo.entrada.colunaDestino = campo.coluna;
        campo.entrada.padroesData = &*e.padroesData;
    }
}

RegistrosTabela::~RegistrosTabela() = default;

int RegistrosTabela::modo() const { return e_->tabela.modo; }

// The statement head, without surrounding whitespace.
QString RegistrosTabela::cabeca() const { return e_->forma->cabeca().trimmed(); }

QStringList RegistrosTabela::camposRecebem() const { return e_->recebem; }

// Logs a field's conversion error under a header chosen by its type code. Unknown codes log
// nothing, and a Boolean with a default logs nothing. With a default, the source, destination and
// default are logged. For date and time types without a default, the source field and its value
// text are logged. Otherwise only the source and destination are logged.
void RegistrosTabela::Estado::relatarErro(const Campo& campo, const LinhaOrigem& linha, const QString& m) const
{
    const QString& tipo = campo.tipo;
    const bool comPadrao = padroes.at(campo.indicePadrao) != kNull;
    const QString& s = campo.c.origem;
    const QString& d = campo.c.destino;
    QString primeira;
    bool dataHora = false;
    if (tipo == QLatin1String("TS")) {
        primeira = QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo TimeStamp: ");
        dataHora = true;
    } else if (tipo == QLatin1String("T")) {
        primeira = QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Hora: ");
        dataHora = true;
    } else if (tipo == QLatin1String("DT")) {
        primeira = QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Data/Hora: ");
        dataHora = true;
    } else if (tipo == QLatin1String("D")) {
        primeira = QStringLiteral("Ocorreu o Seguinte erro ao Formatar Campo do Tipo Data: ");
        dataHora = true;
    } else if (tipo == QLatin1String("N")) {
        primeira = QStringLiteral("Ocorreu o Seguinte erro no Campo Tipo Numérico: ");
    } else if (tipo == QLatin1String("I")) {
        primeira = QStringLiteral("Ocorreu o Seguinte erro no Campo Tipo Inteiro: ");
    } else if (tipo == QLatin1String("S")) {
        primeira = QStringLiteral("Ocorreu o Seguinte erro no Campo Tipo String: ");
    } else if (tipo == QLatin1String("B")) {
        if (comPadrao)
            return;
        primeira = QStringLiteral("Ocorreu o Seguinte erro no Campo Tipo Boolean: ");
    } else {
        return;
    }
    logs().logExecucao(primeira + m);
    const QString origemDestino = QStringLiteral("Campo Origem: ") + s + QStringLiteral(" Campo Destino: ") + d;
    if (comPadrao) {
        logs().logExecucao(origemDestino);
        logs().logExecucao(QStringLiteral("Valor Default: ") + padroes.at(campo.indicePadrao));
    } else if (dataHora) {
        const int i = linha.indice(s);
        const QString x = i < 0 ? QString() : TextoValorOrigem(linha.valor(i), linha.tipo(i), formatos().regional);
        logs().logExecucao(QStringLiteral("Campo: ") + s + QStringLiteral(" Valor: ") + x);
    } else {
        logs().logExecucao(origemDestino);
    }
}

// The value text is empty when the source field is not a column of the row.
QString RegistrosTabela::Estado::mensagemErroCampo(const Campo& campo, const LinhaOrigem& linha,
                                                   const QString& mensagem) const
{
    const int i = linha.indice(campo.c.origem);
    const QString valor = i < 0 ? QString() : TextoValorOrigem(linha.valor(i), linha.tipo(i), formatos().regional);
    return MensagemValorNaoConvertido(campo.c.destino, valor, mensagem);
}

// Builds one field's literal into valor and adds it, with any update condition, to the record.
// skip may be set by the field's code.
void RegistrosTabela::Estado::montarCampo(Campo& campo, const LinhaOrigem& linha, int gravados,
                                          RegistroGravacao& registro, RegistroMontado& r, bool& skip, QString& valor)
{
    const FormatosConversao& f = formatos();
    const QString& entrada = padroes.at(campo.indicePadrao);
    const bool autoIncremento = campo.autoIncremento;
    // A sequence's default is read from padroes on each call, because IncSeqTabelaConv advances it
    // there.
    const bool comPadrao = autoIncremento ? entrada != kNull : campo.comPadrao;

    // The literal from the default or the source column; the next number of a sequence.
    if (autoIncremento && comPadrao && (campo.tipo == QLatin1String("S") || campo.tipo == QLatin1String("I"))) {
        const bool texto = campo.tipo == QLatin1String("S");
        const int largura = texto ? int(entrada.size()) : 0;
        QVariant proximo;
        IncSeqTabelaConv(padroes, campo.indicePadrao, largura, proximo, campo.c.autoIncremento, logs().execucao);
        if (proximo.isValid())
            valor = texto ? LiteralTextoConversao(proximo.toString(), f) : proximo.toString();
    } else {
        EntradaLiteral& e = campo.entrada;
        // A sequence's default changes record by record; the others stay as the table made them.
        if (autoIncremento)
            e.padrao = comPadrao ? std::optional<QString>(entrada) : std::nullopt;
        e.gravados = gravados;
        e.indiceOrigem = campo.indiceOrigem;
        ResultadoLiteral l = LiteralCampo(e, linha, f, logs());
        valor = std::move(l.valor);
        r.parametros = r.parametros || l.parametro;
    }
    if (valor.isEmpty())
        valor = kNull;
    // The fast path: nothing below could change the value.
    if (!comPadrao && !campo.comCodigo && !campo.comCondicaoUpdate) {
        // No default, code or update condition: the literal is the value.
        registro.incluirCampo(campo.gravacao, valor);
        return;
    }
    const std::optional<QString> padrao = comPadrao ? std::optional<QString>(entrada) : std::nullopt;

    // A placeholder expression or a value mapping replaces it.
    bool deparaEncontrado = false;
    QString textoDepara;
    // An expression with "[" is tried before a mapping with "{". Sequence fields skip both, so the
    // counted number is kept.
    if (padrao && !autoIncremento) {
        if (padrao->contains(QLatin1Char('['))) {
            ParametrosCamposSQL p;
            p.conversaoId = amb.conversaoId;
            p.threadId = amb.threadId;
            valor = SubstituirCamposSQL(*padrao, p, linha, f, logs());
        } else if (padrao->contains(QLatin1Char('{'))) {
            static const DeparaTabela semDepara;
            const ResultadoDepara d =
                ValorDepara(*padrao, campo.c.destino, campo.tipo, campo.c.origem, tabelaId,
                            amb.depara ? *amb.depara : semDepara, linha, f, logs(), gravados);
            valor = d.valor;
            deparaEncontrado = d.encontrado;
            textoDepara = d.textoMapeado;
            r.parametros = r.parametros || d.parametro;
        }
        if (valor.isEmpty())
            valor = kNull;
    }

    // The field's code.
    if (amb.script && campo.comCodigo) {
        CampoCodigo cc;
        cc.codigoAtivo = campo.c.codigoAtivo;
        cc.codigo = campo.c.codigo;
        cc.tipo = campo.tipo;
        cc.campoOrigem = campo.c.origem;
        cc.padrao = padrao;
        cc.deparaEncontrado = deparaEncontrado;
        cc.textoDepara = textoDepara;
        cc.gravados = gravados;
        FormatarValorCampo(cc, *amb.script, false, linha, f, logs(), skip, valor);
    }

    // Modes 3 and 4: the update condition, filled with the record's values.
    QString condicao;
    // The condition is filled with this record's values, so it differs per record.
    if (campo.comCondicaoUpdate) {
        ParametrosCamposSQL p;
        p.conversaoId = amb.conversaoId;
        p.threadId = amb.threadId;
        condicao = SubstituirCamposSQL(campo.condicaoUpdate, p, linha, f, logs());
    }
    // The condition is added even when empty, in which case the field has none.
    registro.incluirCampo(campo.gravacao, valor);
    registro.incluirCondicao(condicao);
}

// The row's field list is compared by shared data, not by content: the same list skips the lookup,
// and any other list is looked up again. Fields missing from the row get -1.
void RegistrosTabela::Estado::indexar(const LinhaOrigem& linha)
{
    if (camposIndexados && camposIndexados->isSharedWith(linha.campos()))
        return;
    camposIndexados = linha.campos();
    for (Campo& campo : campos)
        campo.indiceOrigem = linha.indice(campo.c.origem);
}

// Script aborts and silent cancels end the run. Any other field error is logged, and only the
// first value refusal and the first field error are kept. A field whose default is "NULL" then
// gets ":" plus its source field in place of a value.
RegistroMontado RegistrosTabela::montar(const LinhaOrigem& linha, int gravados)
{
    Estado& e = *e_;
    e.indexar(linha);
    RegistroMontado r;
    RegistroGravacao registro(*e.forma);
    bool skip = false;
    const int modo = e.tabela.modo;
    QString recusaValor;   // a value the target cannot hold
    QString erroCampo;     // a value that could not be made
    for (Campo& campo : e.campos) {
        QString valor;
        if (campo.recebe) {
            try {
                e.montarCampo(campo, linha, gravados, registro, r, skip, valor);
            } catch (const script::ScriptAbort&) {
                throw;
            } catch (const CancelamentoSilencioso&) {
                throw;
            } catch (const std::exception& erro) {
                const QString mensagem = TextoErro(erro);
                e.relatarErro(campo, linha, mensagem);
                if (dynamic_cast<const ErroValorRecusado*>(&erro)) {
                    if (recusaValor.isEmpty())
                        recusaValor = mensagem;
                } else if (erroCampo.isEmpty()) {
                    erroCampo = e.mensagemErroCampo(campo, linha, mensagem);
                }
                if (e.padroes.at(campo.indicePadrao) == kNull) {
                    valor = QLatin1Char(':') + campo.c.origem;
                    if (modo == 3 || modo == 4)
                        registro.incluirAtualizacao(campo.c.destino, valor);
                    else
                        registro.incluirValor(valor);
                }
            }
        }
        // Keep conditions: once a record is not taken, later fields are not tested.
        if (!campo.c.manter.isEmpty() && r.tomado) {
            const QString v = valor.isEmpty() ? kNull : valor;
            if (campo.c.manter == QLatin1String("1"))
                r.tomado = v == kNull;
            else if (campo.c.manter == QLatin1String("2"))
                r.tomado = v != kNull;
        }
    }
    // Field code asked to skip the record.
    if (skip)
        r.tomado = false;
    r.comando = registro.comando();
    // A field whose value could not be made leaves ":" + its source field in the statement;
    // unbound, that reference would reach the target as a syntax error or, in SQLite, as
    // NULL. Bound (the record has parameters), the source value itself is written.
    if (!recusaValor.isEmpty())
        r.recusa = recusaValor;
    else if (!erroCampo.isEmpty() && !r.parametros)
        r.recusa = erroCampo;
    // Values are bound only for a record that is not refused. A parameter that cannot be bound
    // becomes the record's refusal.
    if (r.parametros && r.recusa.isEmpty()) {
        try {
            r.valores = e.valoresVinculados(r.comando, linha);
        } catch (const ErroValorCampo& erro) {
            r.recusa = erro.texto();
        }
    }
    return r;
}

// A refused record raises its text without touching the target.
void RegistrosTabela::executar(const RegistroMontado& registro, DbConnection& destino)
{
    if (!registro.recusa.isEmpty())
        throw ErroExecucaoSQL(registro.recusa);
    executarComando(registro.comando, registro.valores, destino);
}

// Binds the statement's parameters in their order. Each is looked up by name in the row and
// converted for its blob column when one is known, else with no column. A name that is not a
// source field raises ErroValorCampo.
QVariantList RegistrosTabela::Estado::valoresVinculados(const QString& comando, const LinhaOrigem& linha) const
{
    QVariantList valores;
    const QString& tipo = formatos().tipoDestino;
    for (const QString& nome : ParametrosDoComando(comando, DialetoScriptDoTipo(tipo))) {
        const int i = linha.indice(nome);
        if (i < 0)
            throw ErroValorCampo(QStringLiteral("O parâmetro %1 do comando não é um campo da origem.").arg(nome));
        valores << ValorParaColuna(linha.valor(i), colunaDoParametro.value(nome.toUpper()), tipo, nome);
    }
    return valores;
}

// Returns the refusal text for a staged file kind; any other connection, or one with no kind, can
// be written.
std::optional<QString> RegistrosTabela::destinoSomenteLeitura(const DbConnection& destino)
{
    // A file kind is read through a private copy: a statement run there would be lost.
    if (const auto tipo = destino.kind(); tipo && IsStagedKind(*tipo))
        return QStringLiteral("A base do tipo %1 é somente leitura: não é possível gravar registros nela.")
            .arg(KindName(*tipo));
    return std::nullopt;
}

// The same read-only check as the batch; values are bound only when there are some.
void RegistrosTabela::executarComando(const QString& comando, const QVariantList& valores, DbConnection& destino)
{
    if (const auto recusa = destinoSomenteLeitura(destino))
        throw ErroExecucaoSQL(*recusa);
    if (valores.isEmpty())
        ExecutarTextoSQL(destino, comando);
    else
        ExecutarTextoSQL(destino, comando, {}, valores);
}
