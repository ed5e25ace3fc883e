/*
 * Builds an HTML report of the data dictionary for the selected tables and writes it to a file.
 * ExportarDicionarioDadosHtml matches the selected table-list lines against the dictionary entries
 * by name. For each match it writes a block with the table name and its comment as plain text, a
 * row of column titles, and then one row per column chosen by ItensParaExportar. Text taken from
 * the base passes through EscaparHtml, and the header's style classes format the cells.
 * GravarArquivoHtml writes the finished text as UTF-8 through QSaveFile.
 */
#include "editors/dictionary/vesk_export_html.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/repository/project_repository_query.h"
#include "common/text/general_routines.h"
#include "common/text/rtf_writer.h"
#include "common/text/table_list_line.h"
#include "common/ui/uihooks.h"
#include "editors/dictionary/dicionario_dados_base.h"
#include "richtext/rich_text.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace {

const QChar CR = QLatin1Char('\r');

// Style classes written into the header. The cells below use Style1 for titles, Style2 for the
// position and Style3 for the other values.
const char* const kEstilos[] = {
    ".Style0 { border-style: solid; padding:3; border-left-width: 0; border-top-width: 0; border-right-width: 0; "
    "border-bottom-width: 0; border-left-color: rgb(0,0,0); border-top-color: rgb(0,0,0); border-right-color: "
    "rgb(0,0,0); border-bottom-color: rgb(0,0,0); font-family: 'MS Sans Serif'; mso-font-charset: 1; font-size: "
    "8pt;color: rgb(109,109,109); background-color: rgb(255,255,255)}",
    ".Style1 { border-style: solid; padding:3; border-left-width: 1; border-top-width: 1; border-right-width: 1; "
    "border-bottom-width: 1; border-left-color: rgb(160,160,160); border-top-color: rgb(160,160,160); "
    "border-right-color: rgb(160,160,160); border-bottom-color: rgb(160,160,160); font-family: 'MS Sans Serif'; "
    "mso-font-charset: 1; font-size: 8pt; color: rgb(0,0,0); background-color: rgb(240,240,240)}",
    ".Style2 { border-style: solid; padding:3; border-left-width: 1; border-top-width: 1; border-right-width: 1; "
    "border-bottom-width: 1; border-left-color: rgb(160,160,160); border-top-color: rgb(160,160,160); "
    "border-right-color: rgb(160,160,160); border-bottom-color: rgb(160,160,160); font-family: 'MS Sans Serif'; "
    "mso-font-charset: 1; font-size: 8pt; color: rgb(0,0,0); background-color: rgb(255,255,255)}",
    ".Style3 { border-style: solid; padding:3; border-left-width: 1; border-top-width: 1; border-right-width: 1; "
    "border-bottom-width: 1; border-left-color: rgb(160,160,160); border-top-color: rgb(160,160,160); "
    "border-right-color: rgb(160,160,160); border-bottom-color: rgb(160,160,160); font-family: 'MS Sans Serif'; "
    "mso-font-charset: 1; font-size: 8pt; color: rgb(0,0,0); background-color: rgb(255,255,255)}",
};

struct EntradaDicionario {
    int id = 0;
    QString tabela;
};

// The entries whose names match the selected ones (letter case ignored), by name.
QList<EntradaDicionario> entradasSelecionadas(const QStringList& linhas, DbConnection& kb)
{
    // Names are upper-cased into a set, so "clientes(12)" and "CLIENTES" select the same entry and
    // duplicates collapse.
    QSet<QString> nomes;
    for (const QString& linha : linhas)
        nomes.insert(LerLinhaListaTabelas(linha).nome.toUpper());
    QList<EntradaDicionario> entradas;
    // With no names the base is not queried at all.
    if (nomes.isEmpty())
        return entradas;
    // All entries are read and filtered here, so blocks come out in table-name order, not in
    // selection order.
    QSqlQuery q = ExecutarNaBase(kb, QStringLiteral("SELECT FD.VESK_DICIONARIO_ID, FD.VESK_DICIONARIO_TABELA\n"
                                                    "FROM VESK_DICIONARIO FD\n"
                                                    "ORDER BY FD.VESK_DICIONARIO_TABELA"));
    while (ProximoRegistro(q))
        if (nomes.contains(q.value(1).toString().toUpper()))
            entradas << EntradaDicionario{q.value(0).toInt(), q.value(1).toString()};
    return entradas;
}

QString celula(const char* abertura, const QString& valor)
{
    // Each cell is closed and ends with a CR, the line break used throughout the report.
    return QLatin1String(abertura) + valor + QStringLiteral("</TD>") + CR;
}

}  // namespace

// Replaces the five HTML-special characters with entities. A surrogate pair becomes one numeric
// reference of the full code point, so U+1F600 gives "&#128512;". Any other non-ASCII character
// without a cp1252 byte becomes a numeric reference, such as "&#8594;" for U+2192. All remaining
// characters, "é" among them, are copied unchanged.
QString EscaparHtml(const QString& texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        switch (c.unicode()) {
        case '&': saida += QStringLiteral("&amp;"); continue;
        case '<': saida += QStringLiteral("&lt;"); continue;
        case '>': saida += QStringLiteral("&gt;"); continue;
        case '"': saida += QStringLiteral("&quot;"); continue;
        case '\'': saida += QStringLiteral("&#39;"); continue;
        default: break;
        }
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            saida += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, texto.at(i + 1)));
            ++i;
        } else if (c.unicode() >= 0x80 && rtf::cp1252Byte(c) < 0) {
            saida += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            saida += c;
        }
    }
    return saida;
}

QString RtfParaTexto(const QString& rtf) { return richtext::rtfToPlainText(rtf); }

// The head declares UTF-8, matching the encoding GravarArquivoHtml writes.
QString GetCabecalhoHtml()
{
    QString h;
    for (const char* linha : {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">", "<HTML>", "<HEAD>",
                              "<TITLE>Dicionário de Dados Tabelas</TITLE>",
                              "<META http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">",
                              "<STYLE TYPE=\"text/css\"><!--"})
        h += QString::fromUtf8(linha) + CR;
    for (const char* estilo : kEstilos)
        h += QLatin1String(estilo) + CR + CR;
    for (const char* linha : {"--></STYLE>", "</HEAD>", "<BODY>"})
        h += QLatin1String(linha) + CR;
    return h;
}

QString GetTabelaHtml(const QString& comentarioRtf, const QString& tabela)
{
    QString h = QStringLiteral("<TABLE BORDER=\"0\" CELLSPACING=\"0\" WIDTH=\"845\">") + CR;
    // The table name and its comment are written before the first row. The comment is converted
    // from RTF to plain text first and only then escaped.
    h += QStringLiteral("Tabela: <b>") + EscaparHtml(tabela) + QStringLiteral("</b> <br/>") + CR;
    h += EscaparHtml(RtfParaTexto(comentarioRtf)) + CR;
    h += QStringLiteral("<TR>") + CR;
    // An empty row fixes the six column widths, one for each title and each cell of a column row.
    for (const char* largura : {"25", "20", "200", "140", "60", "400"})
        h += QStringLiteral("<TD WIDTH=\"%1\" HEIGHT=\"0\"></TD>").arg(QLatin1String(largura)) + CR;
    h += QStringLiteral("</TR>") + CR;
    h += QStringLiteral("<TR>") + CR;
    for (const char* titulo : {"#", "PK", "Campo", "Tipo Campo", "Obrigatório", "Comentário"})
        h += celula("<TD ALIGN=\"LEFT\" CLASS=\"Style1\" HEIGHT=\"0px\">", QString::fromUtf8(titulo));
    h += QStringLiteral("</TR>") + CR;
    return h;
}

QString GetLinhaCampoHtml(const ItemDicionario& item)
{
    const char* const outra = "<TD ALIGN=\"LEFT\" CLASS=\"Style3\" HEIGHT=\"18px\">";
    QString h = QStringLiteral("<TR>") + CR;
    // The position is a number, so it is written without escaping.
    h += celula("<TD ALIGN=\"RIGHT\" CLASS=\"Style2\" HEIGHT=\"18px\">", QString::number(item.posicao));
    for (const QString* valor : {&item.chave, &item.campo, &item.tipo, &item.obrigatorio, &item.comentario})
        h += celula(outra, EscaparHtml(*valor));
    h += QStringLiteral("</TR>") + CR;
    return h;
}

// Chooses the rows of one table. With no live columns, the stored items are used, minus those
// whose trimmed excluido is "S".
QList<ItemDicionario> ItensParaExportar(const QList<ItemDicionario>& guardados, const TabelaViva& viva)
{
    QList<ItemDicionario> itens;
    if (viva.campos.isEmpty()) {
        for (const ItemDicionario& item : guardados)
            if (Aparar(item.excluido) != QLatin1String("S"))
                itens << item;
        return itens;
    }
    // With live columns, the rows follow the live table: the position is the 0-based index, the
    // key is "S" for primary-key columns, and the comment comes from a stored item with the same
    // trimmed name, the last one winning. Example: live ID and NOME with key ID, stored "NOME "
    // with comment "x", gives rows (0, S, ID, comment empty) and (1, N, NOME, "x").
    for (qsizetype i = 0; i < viva.campos.size(); ++i) {
        const CampoTabelaViva& campo = viva.campos[i];
        ItemDicionario item;
        item.posicao = static_cast<int>(i);
        item.chave = viva.chavePrimaria.contains(campo.nome) ? QStringLiteral("S") : QStringLiteral("N");
        item.campo = campo.nome;
        item.tipo = campo.tipo;
        item.obrigatorio = campo.obrigatorio;
        item.excluido = QStringLiteral("N");
        for (const ItemDicionario& guardado : guardados)
            if (Aparar(guardado.campo) == campo.nome)
                item.comentario = guardado.comentario;
        itens << item;
    }
    return itens;
}

QString ExportarDicionarioDadosHtml(const QStringList& linhasSelecionadas, DbConnection& kb, UiHooks& ui,
                                    const LeitorTabelaViva& tabelaViva)
{
    QString html = GetCabecalhoHtml();
    QString corpo;
    try {
        bool primeira = true;
        for (const EntradaDicionario& entrada : entradasSelecionadas(linhasSelecionadas, kb)) {
            // A line break separates consecutive table blocks.
            if (!primeira)
                corpo += QStringLiteral("<br/>");
            primeira = false;
            QSqlQuery q = ExecutarNaBase(kb,
                                         QStringLiteral("SELECT FD.VESK_DICIONARIO_DESCRICAO FROM VESK_DICIONARIO FD\n"
                                                        "WHERE FD.VESK_DICIONARIO_ID = ?"),
                                         {entrada.id});
            // An entry without a description gets an empty comment.
            const QString comentario = ProximoRegistro(q) ? q.value(0).toString() : QString();
            corpo += GetTabelaHtml(comentario, entrada.tabela);
            // Without a reader, an empty table is passed, so the stored items are exported.
            const TabelaViva viva = tabelaViva ? tabelaViva(entrada.tabela) : TabelaViva{};
            for (const ItemDicionario& item : ItensParaExportar(LerItensDicionario(entrada.id, kb), viva))
                corpo += GetLinhaCampoHtml(item);
            corpo += CR + QStringLiteral("</TABLE>") + CR;
        }
    } catch (const std::exception& e) {
        ui.mostrarErro(QStringLiteral("Ocorreu o Seguinte erro ao Exportar o Dicionário de Dados: ") + TextoErro(e)
                       + CR + QStringLiteral("PROCESSO ABORTADO."));
        return html;
    }
    return html + corpo + QStringLiteral("</BODY>") + CR + QStringLiteral("</HTML>");
}

QString GravarArquivoHtml(const QString& arquivo, const QString& html)
{
    // A newline is appended and the text is encoded as UTF-8. QSaveFile replaces the target only
    // when commit succeeds, so a failed write leaves an existing file untouched.
    const QByteArray bytes = (html + QLatin1Char('\n')).toUtf8();
    QSaveFile arquivoHtml(arquivo);
    if (!arquivoHtml.open(QIODevice::WriteOnly) || arquivoHtml.write(bytes) != bytes.size() || !arquivoHtml.commit())
        return arquivoHtml.errorString();
    return {};
}
