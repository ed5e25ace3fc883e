#pragma once
// Step 4's "Criar Validações Geral" (Ctrl+W): the project's validations window over both
// table lists; the SQL editor's word lists load again once it closes. GUI thread only.
class TfrmFrameGetSetSelTablesConv;
class TfrmCadValidacoes;

void ligarComandosValidacoes(TfrmFrameGetSetSelTablesConv& frame);
// Opens the window (not waiting for it) and returns it.
TfrmCadValidacoes* abrirValidacoesProjeto(TfrmFrameGetSetSelTablesConv& frame);
