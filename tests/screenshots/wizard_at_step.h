#pragma once
// The main window of the screenshots that show the wizard at a step: the project made
// current, the window shown at 1366x768 and moved forward with "Avançar". Not a test helper.
class ProjetoEtapa4;
class TfrmPrincipalOstravelt;

// False, after a line on stderr, when the wizard stops before the step.
bool mostrarAssistenteNaEtapa(TfrmPrincipalOstravelt& janela, ProjetoEtapa4& p, int etapa);
