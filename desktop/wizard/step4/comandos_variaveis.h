#pragma once
// Step 4's commands on variables: the grid menu's "&Variáveis de Entrada" (the variables
// window of the project), "&Configurar Váriaveis para Form" (the input-form designer),
// "&Manutenção Variáveis - Configurações Iniciais" and the button "&Manutenção Var." (the
// input form of the project's variables). GUI thread only.
class TfrmFrameGetSetSelTablesConv;

void ligarComandosVariaveis(TfrmFrameGetSetSelTablesConv& frame);
