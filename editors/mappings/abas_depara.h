#pragma once
// The value-mapping tab of step 4 ("&6 - Depara"): the main window builds, rebuilds or
// removes it on the step-4 page control (CreateTabSheetDepara, DestroyTabSheetDepara) and
// the step-4 frame shows in it only the editors of the current table link
// (FiltrarAbasDepara). The tab holds the window of all mappings (TfrmFromToAll) named
// "frmFromToAllTab" on the page "TabSheet_frmFromToAllTab". GUI thread only.
#include <QString>

class QTabWidget;
class TDMOstravelt;
class TfrmFromToAll;
class UiHooks;

inline const QString kNomeFormDeparaTab = QStringLiteral("frmFromToAllTab");
inline const QString kTituloAbaDepara = QStringLiteral("&6 - Depara");

// The container of the tab, when the page control holds it.
TfrmFromToAll* FormDeparaTab(QTabWidget& cxPgControl);

// CreateTabSheetDepara: counts the project's mappings (active or not); the tab is removed
// when its container's pages differ from the count or a rebuild is asked; with mappings it
// is (re)opened with every active mapping and the page control shows its first page;
// without mappings it is removed.
void CreateTabSheetDepara(TDMOstravelt& dm, QTabWidget& cxPgControl, bool _AReconstroiTabSheet);
// DestroyTabSheetDepara: frees the page and the container on it.
void DestroyTabSheetDepara(QTabWidget& cxPgControl);

// FiltrarAbasDepara: only the editors whose tag is the link stay visible, the first of them
// current. False when none is: then "Não à depara para a tabela selecionada." is shown and
// the page control's first page becomes current.
bool FiltrarAbasDepara(QTabWidget& cxPgControl, int ATabelaId, UiHooks& ui);
