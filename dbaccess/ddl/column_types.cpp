/*
 * Turns source field definitions into the column text of a CREATE TABLE for one target kind.
 * tipoDoCampo takes the template for the field (corrections first), then picks either the kind's
 * long text type, the kind's widest exact type, or a template filled with size, scale and
 * precision. It appends NOT NULL for required fields. MontarColunasCreateTable writes one item per
 * field in the chosen mode and joins them with the mode's separator. An unmapped field type is
 * reported through UiHooks and yields empty type text.
 */
#include "dbaccess/ddl/column_types.h"

#include "common/config/support_contacts.h"
#include "common/connection/database_kind.h"
#include "common/ui/uihooks.h"
#include "dbaccess/ddl/column_type_table.h"
#include "dbaccess/dialect/statement_template.h"
#include "dbaccess/dialect/target_identifiers.h"

#include <algorithm>

namespace {

using enum TFieldType;

const QString CR = QStringLiteral("\r");

bool tipoTexto(TFieldType tipo) { return tipo == ftString || tipo == ftWideString; }
bool tipoExato(TFieldType tipo) { return tipo == ftCurrency || tipo == ftBCD || tipo == ftFMTBcd; }

// When the field type has no template, the message is shown and the type text is empty. Otherwise
// exactly one of the four branches below builds it.
QString tipoDoCampo(const TFieldDef& campo, DestinoDDL destino, UiHooks& ui)
{
    const std::optional<QString> modelo = ModeloTipoColuna(campo.DataType, destino);
    if (!modelo) {
        ui.mostrarErro(MensagemTipoCampoNaoEncontrado(campo.DataType));
        return {};
    }
    const LimitesDestino& limites = LimitesDoDestino(destino);
    QString texto;
    // A string of size 0 or less, or one longer than a kind's nonzero VARCHAR limit, takes the
    // long text type. For example, 9000 characters on Firebird (limit 8191) become the text blob,
    // while on SQLite (limit 0) any positive size stays VARCHAR(n).
    if (tipoTexto(campo.DataType)
        && (campo.Size <= 0 || (limites.varcharMaximo > 0 && campo.Size > limites.varcharMaximo))) {
        texto = QString::fromLatin1(limites.textoLongo);
    } else if (tipoExato(campo.DataType) && campo.Precision <= 0 && campo.Size <= 0) {
        texto = QString::fromLatin1(ModeloExatoSemPrecisao(destino).modelo);
    } else if (tipoExato(campo.DataType)) {
        // Precision is raised to at least 18 and capped at the kind's maximum. A source precision
        // of 10 gives 18; 30 gives 18 on Firebird (maximum 18) and 30 on SQLServer (maximum 38).
        const int precisao = std::min(std::max(18, campo.Precision), limites.precisaoMaxima);
        // The scale is Size clamped to 0..precision when the template carries {p}; otherwise to
        // 0..18, because those templates fix 18 digits. For example, Size 20 under
        // NUMERIC({p},{n}) with precision 18 gives NUMERIC(18,18).
        const int escala = std::clamp(campo.Size, 0, modelo->contains(QLatin1String("{p}")) ? precisao : 18);
        texto = PreencherModelo(*modelo, {{u'n', QString::number(escala)}, {u'p', QString::number(precisao)}});
    } else {
        // For example, an ftString of Size 40 on Oracle goes through the correction VARCHAR2({n}
        // CHAR) and becomes VARCHAR2(40 CHAR).
        texto = PreencherModelo(*modelo, {{u'n', QString::number(campo.Size)}});
    }
    return campo.Required ? texto + QStringLiteral(" NOT NULL") : texto;
}

}  // namespace

QString MensagemTipoCampoNaoEncontrado(TFieldType tipo)
{
    return QStringLiteral("Tipo de campo [") + NomeFieldType(tipo)
         + QStringLiteral("] não encontrado. Entre em contato no seguinte e-mail (") + QString::fromLatin1(kEmailSuporte)
         + QStringLiteral(") e relate o problema.");
}

// Works on its own copy of the fields. ftInteger is widened to ftLargeint only for an SQLite
// source going to a non-SQLite target; ftAutoInc and every other type keep their type.
TFields CamposComLarguraDaOrigem(TFields campos, const QString& tipoOrigem, const QString& tipoDestino)
{
    if (!IsKind(tipoOrigem, DatabaseKind::SQLite) || IsKind(tipoDestino, DatabaseKind::SQLite))
        return campos;
    for (TFieldDef& campo : campos)
        if (campo.DataType == ftInteger)
            campo.DataType = ftLargeint;
    return campos;
}

QString TipoColunaCreateTable(const TFieldDef& campo, const QString& tipoDestino, UiHooks& ui)
{
    const std::optional<DestinoDDL> destino = DestinoDDLDoTipo(tipoDestino);
    // An unknown kind gives empty text with no message, unlike an unmapped field type.
    return destino ? tipoDoCampo(campo, *destino, ui) : QString();
}

QString MontarColunasCreateTable(const TFields& campos, int modo, const QString& tipoDestino, UiHooks& ui)
{
    if (modo < ColunasDefinicao || modo > ColunasTipos)
        return {};
    // Mode 1 joins with a comma and a carriage return; modes 2 and 3 join with the carriage return
    // alone.
    const QString separador = modo == ColunasDefinicao ? QStringLiteral(",") + CR : CR;
    QString resultado;
    bool primeiro = true;
    for (const TFieldDef& campo : campos) {
        const QString nome = NomeColunaDestino(campo.FieldName, tipoDestino);
        const QString tipo = TipoColunaCreateTable(campo, tipoDestino, ui);
        QString item;
        switch (modo) {
        case ColunasDefinicao: item = nome + QLatin1Char(' ') + tipo; break;
        case ColunasNomes: item = nome; break;
        default: item = tipo; break;
        }
        // One line per field, even when a field has no text (its type unmapped, or a kind
        // outside the eight in mode 3): the callers read the lines against the fields.
        if (!primeiro)
            resultado += separador;
        primeiro = false;
        resultado += item;
    }
    return resultado;
}
