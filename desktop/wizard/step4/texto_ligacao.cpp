/*
 * Binds one field name to the frame's cdsConvTabelas. Reads come from the edit buffer while the
 * row is being edited or inserted, and from the current row otherwise. A write first puts a
 * browsed row into edit. Post and cancel act only while an edit is pending.
 */
#include "desktop/wizard/step4/texto_ligacao.h"

#include "common/kb/kb_dataset.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"

QString TextoLigacao::valor() const
{
    const KbDataset& ds = frame_.cdsConvTabelas();
    if (pendente())
        return ds.atual(campo_).toString();
    return frame_.campoAtual(campo_).toString();
}

void TextoLigacao::definir(const QString& texto)
{
    KbDataset& ds = frame_.cdsConvTabelas();
    const int linha = frame_.linhaAtual();
    // With no current row the text is dropped and the dataset is left untouched.
    if (linha < 0)
        return;
    if (ds.estado() == KbDataset::Estado::Navegando)
        ds.editar(linha);
    ds.definir(campo_, texto);
}

bool TextoLigacao::pendente() const
{
    return frame_.cdsConvTabelas().estado() != KbDataset::Estado::Navegando;
}

void TextoLigacao::postar()
{
    if (pendente())
        frame_.cdsConvTabelas().postar();
}

void TextoLigacao::cancelar()
{
    if (pendente())
        frame_.cdsConvTabelas().cancelar();
}
