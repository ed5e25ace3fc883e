#pragma once
// The target schema tools of step 4 in the screenshots: the "Scripts" and "Ocorrências"
// windows of the table creation, the confirmations of the removals, the table-creation
// settings, the field-type replacement and the windows of tables defined by SQL.
void salvarJanelasFerramentasEsquema();
