// "Criar Tabela de SQL": the window of tables defined by SQL, created once and owned by the
// frame, shown modally; the frame's lists are loaded again when it closes.
#include "desktop/base/guarded_slot.h"
#include "desktop/wizard/step4/ddl_destino.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "editors/code/tfrm_create_table_for_sql.h"
#include "editors/project/tfrm_aux_ocorrencia.h"

void AbrirTabelasDeSQL(TfrmFrameGetSetSelTablesConv& frame)
{
    auto* janela = frame.findChild<TfrmCreateTableForSQL*>(QString(), Qt::FindDirectChildrenOnly);
    if (!janela) {
        janela = new TfrmCreateTableForSQL(frame.modulo(), &frame);
        TfrmFrameGetSetSelTablesConv* f = &frame;
        janela->tabelasDestino = [f] { return f->lstBoxTablesDest()->nomes(); };
        QObject::connect(janela, &QDialog::finished, &frame,
                         guarded(frame.ui(), [f] { f->btnAtualizar1Click(); }));
    }
    janela->open();
}
