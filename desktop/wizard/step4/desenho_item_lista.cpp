/*
 * Splits a list item's text into a name and a row-count part, then draws them. The name is drawn
 * in the item font, struck through when vinculada_ reports it as linked, and the count follows in
 * an 8-point font, aligned to the bottom and coloured by corDaContagem. sizeHint sizes the item
 * for both parts. When the model keeps the table name under PapelNome, that name decides where the
 * name part ends, so a "(" inside a table name is not taken for the count.
 */
#include "desktop/wizard/step4/desenho_item_lista.h"

#include "desktop/wizard/step4/lista_tabelas_etapa4.h"

#include <QPainter>

PartesItemLista PartesDoItem(const QString& textoItem)
{
    const QString texto = textoItem.trimmed();
    const qsizetype abre = texto.indexOf(QLatin1Char('('));
    if (abre < 0)
        return {texto, {}};
    const qsizetype fecha = texto.indexOf(QLatin1Char(')'), abre);
    // For "CLIENTES (12)" the "(" is at index 9, giving the name "CLIENTES " and the count "(12)".
    // With no ")" after the "(", the count runs to the end of the text.
    return {texto.left(abre), fecha < 0 ? texto.mid(abre) : texto.mid(abre, fecha - abre + 1)};
}

PartesItemLista PartesDoItem(const QString& textoItem, const QString& nome)
{
    const QString texto = textoItem.trimmed();
    const QString n = nome.trimmed();
    // An empty kept name, or a text that no longer begins with it, falls back to splitting at the
    // first "(".
    if (n.isEmpty() || !texto.startsWith(n))
        return PartesDoItem(textoItem);
    // A name "A (B)" in the text "A (B) (3)" gives the parts "A (B)" and "(3)".
    return {n, texto.mid(n.size()).trimmed()};
}

namespace {

PartesItemLista partesDoIndice(const QModelIndex& index)
{
    const QVariant nome = index.data(ListaTabelasEtapa4::PapelNome);
    const QString texto = index.data().toString();
    // Items that have no PapelNome data are split at their first "(".
    return nome.isValid() ? PartesDoItem(texto, nome.toString()) : PartesDoItem(texto);
}

}  // namespace

DesenharItemLista::DesenharItemLista(std::function<bool(const QString&)> vinculada, QObject* parent)
    : DesenhoItemBase(parent), vinculada_(std::move(vinculada))
{
}

bool DesenharItemLista::riscado(const QString& textoItem) const
{
    // The name part is trimmed before the linked test, so the trailing blank before "(" does not
    // matter.
    return riscado(PartesDoItem(textoItem));
}

bool DesenharItemLista::riscado(const PartesItemLista& partes) const
{
    // A count beside the name does not make a linked table look free.
    return vinculada_ && vinculada_(partes.nome.trimmed());
}

QColor DesenharItemLista::corDaContagem(const QString& contagem)
{
    return contagem == QLatin1String("(0)") ? kCorContagemVazia : kCorContagem;
}

QSize DesenharItemLista::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Room for the name and, after it, the smaller count part.
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(s.height() + 4);
    const PartesItemLista partes = partesDoIndice(index);
    if (!partes.contagem.isEmpty()) {
        QFont pequena = option.font;
        pequena.setPointSizeF(8);
        // With a count, the width becomes the two parts' advances plus 12, replacing the base
        // width, which may make it narrower; the height keeps the base height plus 4.
        s.setWidth(QFontMetrics(option.font).horizontalAdvance(partes.nome)
                   + QFontMetrics(pequena).horizontalAdvance(partes.contagem) + 12);
    }
    return s;
}

void DesenharItemLista::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ItemPreparado item = desenharFundo(painter, option, index);
    const QString& texto = item.texto;
    const QRect& area = item.area;
    const QColor& corTexto = item.corTexto;
    const PartesItemLista partes = partesDoIndice(index);

    painter->save();
    QFont fonte = item.fonte;
    // Only the name takes the strike-through; the count font below turns it off again.
    fonte.setStrikeOut(riscado(partes));
    painter->setPen(corTexto);
    painter->setFont(fonte);
    if (partes.contagem.isEmpty()) {
        // Without a count, the item text as prepared by desenharFundo is drawn whole.
        painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
    } else {
        painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, partes.nome);
        // The count starts where the name ends, measured in the name's own font.
        const int largura = QFontMetrics(fonte).horizontalAdvance(partes.nome);
        QFont pequena = fonte;
        pequena.setStrikeOut(false);
        pequena.setPointSizeF(8);
        painter->setFont(pequena);
        painter->setPen(corDaContagem(partes.contagem));
        painter->drawText(area.adjusted(largura, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                          partes.contagem);
    }
    // Restoring the painter keeps the font and pen changes out of the next item.
    painter->restore();
}
