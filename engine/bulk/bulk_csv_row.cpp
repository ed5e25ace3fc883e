/*
 * Builds one delimited work-file line per source row for the SQL Server and PostgreSQL bulk loads.
 * The constructor turns each mapped field into a Campo holding its target column, type, default
 * slot and date pattern, and joins the target column names once. Estado keeps these fields, the
 * list of defaults (which a sequence advances in place) and the line buffer that is reused for
 * every row. For each field, montar re-indexes the source columns when the row's field set
 * changes, then takes the field's default or its source value, lets field code replace it, applies
 * the case setting, checks for NUL and appends the value quoted as needed. Any failure except a
 * script abort is rethrown as ErroCampoLinha with the line built so far.
 */
#include "engine/bulk/bulk_csv_row.h"

#include "common/connection/database_kind.h"
#include "common/errors/ostravelt_error.h"
#include "common/text/delimited_text.h"
#include "common/text/general_routines.h"
#include "dbaccess/dialect/field_types.h"
#include "dbaccess/dialect/reserved_words.h"
#include "dbaccess/dialect/sql_literal.h"
#include "dbaccess/dialect/target_identifiers.h"
#include "engine/record/field_code.h"
#include "engine/record/file_values.h"
#include "engine/record/source_row.h"
#include "engine/record/target_columns.h"
#include "engine/record/value_refusal.h"
#include "engine/record/value_literals.h"
#include "engine/script/code_implement.h"
#include "engine/script/script_error.h"

#include <vector>

namespace {

using enum TFieldType;

// The text that marks "no default" in a field's stored default, and a null value in the result of
// field code.
const QString kNull = QStringLiteral("NULL");

// One mapped field, prepared once per table in the constructor; only indiceOrigem changes later,
// and indexar sets it.
struct Campo {
    CampoConversao c;
    TFieldType tipo = ftUnknown;   // of the target field: its catalogue's, else its stored type's
    const TFieldDef* coluna = nullptr;   // what the target column holds; null: unknown
    QString codigoTipo;            // type code, for the field code's result
    // This field's slot in Estado::padroes. It equals the field's position, because the
    // constructor appends exactly one default per field.
    int indicePadrao = 0;
    // A negative value means either no source column or a named column that the current row lacks;
    // in the second case daOrigem throws "não encontrado".
    int indiceOrigem = -1;
    bool comPadrao = false;   // its default (a sequence's last number) is not the text NULL
    bool comCodigo = false;   // its field code runs for each row
    const FormatoDataConversao* formatoData = nullptr;   // date and time types: the run's pattern
};

// The variable-length text types; in doPadrao a sequence on these is given its trimmed default's
// length as its width.
bool tipoTexto(TFieldType t) { return t == ftString || t == ftWideString; }

// Every character type, fixed-length ones included; daOrigem trims the source text of these
// fields.
bool tipoCadeia(TFieldType t) { return t == ftString || t == ftWideString || t == ftFixedChar || t == ftFixedWideChar; }
// The integer types on which a sequence default is advanced.
bool tipoInteiroSequencia(TFieldType t) { return t == ftSmallint || t == ftInteger || t == ftAutoInc || t == ftLargeint; }

}  // namespace

// Per-table state behind the pointer. formatos is a reference, so the FormatosConversao given to
// the constructor must outlive this object. Campo::formatoData points at members here; that stays
// valid because Estado lives on the heap.
struct LinhaCsvBulk::Estado {
    std::vector<Campo> campos;
    QStringList padroes;   // each field's default; a sequence's last number
    const FormatosConversao& formatos;
    QString delimitador;
    TCodeImplement* script;
    LogsRegistro logs;
    bool postgres;
    QString colunas;
    // The index of the field being built, or -1 between rows; campoAtual reads it.
    int atual = -1;
    // The field set of the last row indexed; a row whose set is not shared with it triggers a new
    // lookup of source positions.
    std::optional<TFields> camposIndexados;
    bool mudaCaixa;   // the case setting converts texts
    QString linha;    // the line being built; its room stays from row to row
    // The run's date, time and date-time patterns, read once for the table's values.
    const FormatoDataConversao data, hora, dataHora;

    // The target kind and the case setting are resolved once here. Only the exact texts UpperCase
    // and LowerCase turn case conversion on.
    Estado(const FormatosConversao& f, QString d, TCodeImplement* s, LogsRegistro l)
        : formatos(f), delimitador(std::move(d)), script(s), logs(std::move(l)),
          postgres(IsKind(f.tipoDestino, DatabaseKind::PostgreSQL)),
          mudaCaixa(f.caixaTexto == QLatin1String("UpperCase") || f.caixaTexto == QLatin1String("LowerCase")),
          data(f.data, f.regional), hora(f.hora, f.regional), dataHora(f.dataHora, f.regional)
    {
    }

    // ftDate takes the date pattern, ftTime the time pattern, and every other date-time type the
    // date-time pattern. The constructor calls this only for types that EhTipoDataHora accepts.
    const FormatoDataConversao& formatoData(TFieldType t) const { return t == ftDate ? data : t == ftTime ? hora : dataHora; }

    // Writes the date-time number through the pattern into a new text.
    static QString textoData(const FormatoDataConversao& formato, double valor)
    {
        QString texto;
        formato.anexar(texto, valor);
        return texto;
    }

    // A field's default text. For a sequence on a text or integer type, IncSeqTabelaConv advances
    // the stored default in padroes, and the next value it produces is returned, or the stored
    // text if it produced none. A date default is parsed with the run's regional setting and
    // rewritten in the field's pattern. A real-number default swaps commas for points, e.g. "3,25"
    // becomes "3.25".
    std::optional<QString> doPadrao(Campo& campo)
    {
        const QString& padrao = padroes.at(campo.indicePadrao);
        const bool sequencia = campo.c.autoIncremento == QLatin1String("S");
        if (sequencia && (tipoTexto(campo.tipo) || tipoInteiroSequencia(campo.tipo))) {
            QVariant proximo;
            IncSeqTabelaConv(padroes, campo.indicePadrao, tipoTexto(campo.tipo) ? int(Aparar(padrao).size()) : 0,
                             proximo, campo.c.autoIncremento, logs.execucao);
            // Once the stored default has become the text NULL, comPadrao goes false and the next
            // rows take this field from its source column.
            campo.comPadrao = padroes.at(campo.indicePadrao) != kNull;
            return proximo.isValid() ? proximo.toString() : padroes.at(campo.indicePadrao);
        }
        // Dates are checked before numbers, so a date field never reaches the numeric branch.
        if (campo.formatoData)
            return textoData(*campo.formatoData, LerTextoDataHora(padrao, LeituraData::DataHora, formatos.regional));
        if (EhTipoNumeroReal(campo.tipo))
            return QString(padrao).replace(QLatin1Char(','), QLatin1Char('.'));
        return padrao;
    }

    // Yields nullopt when the field has no source column or the value is invalid or null, and
    // montar then leaves the field empty. Otherwise the target type picks the branch, in this
    // order: date, number, Boolean, binary, then by the value's own type.
    std::optional<QString> daOrigem(const Campo& campo, const LinhaOrigem& linha) const
    {
        if (campo.c.origem.isEmpty())
            return std::nullopt;
        // A source column is named but was not found in this row's fields.
        if (campo.indiceOrigem < 0)
            throw ErroValorCampo(QStringLiteral("Campo '%1' não encontrado.").arg(campo.c.origem));
        const QVariant valor = linha.valor(campo.indiceOrigem);
        if (!valor.isValid() || valor.isNull())
            return std::nullopt;
        const TFieldType tipoOrigem = linha.tipo(campo.indiceOrigem);
        const QString& destino = formatos.tipoDestino;
        // Messages name the field as the log's "Erro Campo" line does: by its source column.
        const QString& nome = campo.c.origem;
        // The fraction check comes before formatting, so a value finer than the file can hold
        // refuses the row instead of being cut.
        if (campo.formatoData) {
            // The file carries fractions of a second to the millisecond, as statements do.
            if (const auto fino = linha.fracaoFina(campo.indiceOrigem))
                throw ErroValorRecusado(MensagemValorRecusado(nome, *fino, MotivoFracaoFina()));
            return textoData(*campo.formatoData, DataHoraValorOrigem(valor, tipoOrigem, formatos.regional));
        }
        if (EhTipoNumeroReal(campo.tipo) || EhTipoInteiro(campo.tipo)) {
            // A float takes its literal text. If the kind's literal comes back quoted, the quotes
            // are removed, so the file holds the bare word. If no literal is given, the text is
            // empty.
            if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
                // The float's own text; the kinds' infinities and NaN unquoted (the file is no SQL).
                QString t = LiteralFlutuante(valor.toDouble(), destino, nome).value_or(QString());
                if (t.startsWith(QLatin1Char('\'')))
                    t.remove(QLatin1Char('\''));
                // With a known target column, the text is checked against that column's precision
                // and scale.
                if (campo.coluna)
                    t = DecimalParaColuna(t, *campo.coluna, destino, nome);
                return t;
            }
            // A Boolean read into a numeric field is written as 1 or 0.
            if (valor.typeId() == QMetaType::Bool)
                return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            // Any other value goes through TextoNumerico, which names the field in its messages.
            const QString t = TextoNumerico(valor.toString(), nome);
            return campo.coluna ? DecimalParaColuna(t, *campo.coluna, destino, nome) : t;
        }
        // Values that LerBooleano recognises become True or False; anything else is written as its
        // file text, unchanged.
        if (campo.tipo == ftBoolean) {
            if (const auto b = LerBooleano(valor))
                return *b ? QStringLiteral("True") : QStringLiteral("False");
            return TextoValorArquivo(valor, tipoOrigem, formatos.regional);
        }
        // The target column's own type decides whether the field is binary when the column is
        // known; otherwise the field type's long-binary test decides.
        if (campo.coluna ? EhTipoBinario(campo.coluna->DataType) : EhTipoBinarioLongo(campo.tipo)) {
            // PostgreSQL reads bytea as "\x" and hexadecimal digits; SQL Server's character
            // files hold binary columns as hexadecimal digits.
            const QByteArray bytes = valor.typeId() == QMetaType::QByteArray ? valor.toByteArray()
                                                                              : valor.toString().toUtf8();
            // For example, two bytes become "\x" followed by four hex digits for PostgreSQL, and
            // just the four digits otherwise. A non-byte value is hexed from its UTF-8 text.
            return TextoHexadecimal(bytes, postgres ? QLatin1String("\\x") : QLatin1String(""));
        }
        if (valor.typeId() == QMetaType::QString) {
            // NUL and over-long texts refused. A string field's text is trimmed, as the
            // conversion run trims it; a large text keeps its blanks.
            return TextoParaColuna(tipoCadeia(campo.tipo) ? Aparar(valor.toString()) : valor.toString(), campo.coluna,
                                   destino, nome);
        }
        // Byte arrays that reach here go to a non-binary column.
        if (valor.typeId() == QMetaType::QByteArray) {
            // Bytes of a text column as UTF-8 text, checked as a text.
            return ValorParaColuna(valor, campo.coluna, destino, nome).toString();
        }
        // Every remaining value type is written as its file text with the run's regional setting.
        return TextoValorArquivo(valor, tipoOrigem, formatos.regional);
    }

    // Rows that share their field list with the last indexed row skip the lookup, so the rows of
    // one query are indexed once. Otherwise each field's source position is looked up by name.
    void indexar(const LinhaOrigem& linha)
    {
        if (camposIndexados && camposIndexados->isSharedWith(linha.campos()))
            return;
        camposIndexados = linha.campos();
        for (Campo& campo : campos)
            campo.indiceOrigem = campo.c.origem.isEmpty() ? -1 : linha.indice(campo.c.origem);
    }
};

// Fields keep the order of campos.campos, which is also the order of the line and of colunas(). A
// field's type is taken from its catalogue column when there is one, else from its type name.
// Field code runs only when a script was given, the field's code is active ("S") and the code is
// not blank.
LinhaCsvBulk::LinhaCsvBulk(const CamposTabelaConversao& campos, const FormatosConversao& formatos,
                           const ColunasDestino& colunasDestino, const QString& delimitador, TCodeImplement* script,
                           const LogsRegistro& logs, UiHooks& ui)
    : e_(std::make_unique<Estado>(formatos, delimitador, script, logs))
{
    // The reserved words for record writing, used so that a target column name that is a reserved
    // word is written quoted.
    const PalavrasReservadas reservadas = PalavrasReservadas::DoTipo(formatos.tipoDestino, UsoPalavrasReservadas::GravacaoRegistro);
    QStringList colunas;
    for (const CampoConversao& c : campos.campos) {
        Campo campo;
        campo.c = c;
        campo.coluna = colunasDestino.coluna(c.destino);
        campo.tipo = campo.coluna ? campo.coluna->DataType : GetFieldDataType(c.tipoNome, ui);
        campo.codigoTipo = GetFieldTypeRes(c.tipoNome, ui);
        campo.indicePadrao = int(e_->padroes.size());
        campo.comPadrao = c.padrao != kNull;
        campo.comCodigo = script && c.codigoAtivo == QLatin1String("S") && !Aparar(c.codigo).isEmpty();
        if (EhTipoDataHora(campo.tipo))
            campo.formatoData = &e_->formatoData(campo.tipo);
        e_->padroes << c.padrao;
        e_->campos.push_back(std::move(campo));
        colunas << NomeColunaGravacaoCatalogo(c.destino, colunasDestino.nomeNoCatalogo(c.destino), formatos.tipoDestino,
                                              reservadas);
    }
    // For example, destinations ID and NOME give "ID, NOME".
    e_->colunas = colunas.join(QStringLiteral(", "));
    if (script)
        script->ForgetCompiled();
}

LinhaCsvBulk::~LinhaCsvBulk() = default;

QString LinhaCsvBulk::colunas() const { return e_->colunas; }

// Returns an empty text between rows, and also for a field without a source column.
QString LinhaCsvBulk::campoAtual() const
{
    return e_->atual >= 0 && size_t(e_->atual) < e_->campos.size() ? e_->campos[size_t(e_->atual)].c.origem : QString();
}

// True as soon as any field runs code; the answer does not change after construction.
bool LinhaCsvBulk::executaCodigo() const
{
    for (const Campo& campo : e_->campos)
        if (campo.comCodigo)
            return true;
    return false;
}

// gravados is passed to field code as the count of rows written so far.
std::optional<QString> LinhaCsvBulk::montar(const LinhaOrigem& linha, int gravados)
{
    Estado& e = *e_;
    e.indexar(linha);
    QString& texto = e.linha;
    // The buffer is cut to zero without giving back its room, so later rows reuse it.
    texto.resize(0);
    bool skip = false;
    for (size_t i = 0; i < e.campos.size(); ++i) {
        Campo& campo = e.campos[i];
        e.atual = int(i);
        // The delimiter goes before every field except the first, even before a null one, so field
        // positions stay aligned in every row.
        if (i > 0) {
            if (e.delimitador.size() == 1)
                texto += e.delimitador.front();
            else
                texto += e.delimitador;
        }
        std::optional<QString> valor;
        try {
            // A field with a default ignores its source column until its default becomes NULL.
            valor = campo.comPadrao ? e.doPadrao(campo) : e.daOrigem(campo, linha);
            if (campo.comCodigo) {
                CampoCodigo cc;
                cc.codigoAtivo = campo.c.codigoAtivo;
                cc.codigo = campo.c.codigo;
                cc.tipo = campo.codigoTipo;
                cc.campoOrigem = campo.c.origem;
                if (campo.c.padrao != kNull)
                    cc.padrao = campo.c.padrao;
                cc.gravados = gravados;
                // A null value reaches field code as the text NULL.
                QString resultado = valor.value_or(kNull);
                // Field code may set skip. The row is still built to the end and is dropped only
                // after the loop.
                FormatarValorCampo(cc, *e.script, true, linha, e.formatos, e.logs, skip, resultado);
                // The code's empty result comes back as the text NULL: a null value.
                valor = resultado == kNull ? std::nullopt : std::optional<QString>(resultado);
            }
            if (valor) {
                if (e.mudaCaixa)
                    AplicarCaixaTexto(*valor, e.formatos.caixaTexto);
                // A value containing NUL refuses the row. The message names the source column, or
                // the destination when there is no source.
                if (!TextoAceitoEmLiteral(*valor))
                    throw ErroValorRecusado(MensagemValorRecusado(campo.c.origem.isEmpty() ? campo.c.destino : campo.c.origem,
                                                                  *valor, MotivoCaractereNulo()));
            }
        } catch (const script::ScriptAbort&) {
            // A stop request passes through unchanged, so it ends the run instead of refusing just
            // this row.
            throw;
        } catch (const script::ScriptError& erro) {
            // Script and other errors carry the line as built up to this field.
            throw ErroCampoLinha(campo.c.origem, erro.mensagem(), texto);
        } catch (const std::exception& erro) {
            throw ErroCampoLinha(campo.c.origem, TextoErro(erro), texto);
        }
        // A null value leaves the field empty between its delimiters.
        if (!valor)
            continue;
        // A lone "\." would end PostgreSQL's data: quoted, it is a value.
        if (e.postgres && e.campos.size() == 1 && *valor == QLatin1String("\\."))
            texto += QStringLiteral("\"\\.\"");
        else
            AppendDelimitedField(texto, *valor, e.delimitador, EmptyText::Quoted);
    }
    // Reset only on success; after a throw, atual still names the failed field for campoAtual.
    e.atual = -1;
    if (skip)
        return std::nullopt;
    return texto;
}
