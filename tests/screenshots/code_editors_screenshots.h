#pragma once
// The field-code and user-function editors in the screenshots: completion open, a compile
// error, a try over source rows, the history and the comparison of two versions.
void salvarJanelasEditoresCodigo();
