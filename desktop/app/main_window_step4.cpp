// What the main window does for step 4 beyond entering it: F11 (the step's panels), the
// project's value-mapping page, and the wiring of what other steps and windows tell the
// step-4 frame (a new project, a side connected again, a finished thread, the project
// line while a link is worked on). GUI thread only.
#include "desktop/app/main_window.h"

#include "common/connection/db_connection.h"
#include "common/runtime/dm_ostravelt.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/run/tfrm_frame_exec_conversao.h"
#include "desktop/run/tfrm_gerenciador_threads.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/step4/aba_depara.h"
#include "desktop/wizard/tfrm_frame_database_origem_destino.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "desktop/wizard/tfrm_frame_sel_tabelas_converte.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "ui_main_window.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>

void TfrmPrincipalOstravelt::ligarEtapa4()
{
    TfrmFrameGetSetSelTablesConv* etapa4 = frmFrameGetSetSelTables;
    // F11 on step 4 shows or hides the button panel and each table group.
    auto* f11 = new QAction(this);
    f11->setObjectName(QStringLiteral("acaoPaineisEtapa4"));
    f11->setShortcut(Qt::Key_F11);
    f11->setShortcutContext(Qt::WindowShortcut);
    addAction(f11);
    connect(f11, &QAction::triggered, this, [this, etapa4] {
        if (FEtapaAtual == 4)
            etapa4->alternarPaineis();
    });

    // Another project: the step-4 lists and the value-mapping page go (the run log goes with
    // the rest of step 6, ligarEtapa1).
    connect(&frmSelBaseConversor->arvoreProjetos(), &ArvoreProjetos::projetoSelecionado, this, [this, etapa4] {
        etapa4->esvaziarListas();
        DestroyTabSheetDepara();
    });
    connect(&frmSelBaseConversor->arvoreProjetos(), &ArvoreProjetos::projetoDesconectado, this,
            [this] { DestroyTabSheetDepara(); });
    connect(frmDabaseOrigemDestino, &TfrmFrameDataBaseOrigemDestino::ladoConectado, etapa4,
            &TfrmFrameGetSetSelTablesConv::ladoConectado);
    gerenciadorThreads_->aoFinalizarThread = [etapa4] { etapa4->ligarTmChkStatus(); };
    connect(etapa4, &TfrmFrameGetSetSelTablesConv::ligacoesEditadas, frmFrameSelTabelasConvertePrinc,
            &TfrmFrameSelTabelasConverte::esvaziarListas);
    connect(etapa4, &TfrmFrameGetSetSelTablesConv::trabalhandoTabela, this, [this](const QString& tabela) {
        ui_->Label1->setText(dm_.contexto().snapshot().CaptionConversaoSelecionada
                             + QStringLiteral(" - Trabalhando Tabela: (") + tabela + QLatin1Char(')'));
    });
}

void TfrmPrincipalOstravelt::CreateTabSheetDepara(bool _AReconstroiTabSheet)
{
    AtualizarAbaDepara(*frmFrameGetSetSelTables, _AReconstroiTabSheet);
}

void TfrmPrincipalOstravelt::DestroyTabSheetDepara() { frmFrameGetSetSelTables->removerPaginaDepara(); }
