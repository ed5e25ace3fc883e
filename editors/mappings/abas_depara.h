#pragma once
// The value-mapping container as the step-4 tab "&6 - Depara" holds it: the window of all
// mappings placed in the tab's page (named "frmFromToAllTab", its bottom panel hidden,
// every active mapping opened with the suffix "Tab"), and the filter that shows only the
// editors of one table link (FiltrarAbasDepara). GUI thread only.
#include <QString>

class QWidget;
class TDMOstravelt;
class TfrmFromToAll;

inline const QString kNomeFormDeparaTab = QStringLiteral("frmFromToAllTab");

// The container in the page: made on the first call, reused and refreshed afterwards.
TfrmFromToAll* AbrirDeparaNaPagina(TDMOstravelt& dm, QWidget& pagina);

// Every inner tab is hidden, then shown again when its editor belongs to the link; the
// first one shown becomes current. False when none is shown (the caller warns).
bool FiltrarAbasDepara(TfrmFromToAll& form, int ATabelaId);
