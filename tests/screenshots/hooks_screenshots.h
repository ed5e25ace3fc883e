#pragma once
// The hook scripts of step 4 in the screenshots: the main window at 1366x768 on the tab
// "&4 - Gatilhos" with a hook in the editor and the tree menu open, and the saved SQL
// scripts window after a run, with its log.
void salvarJanelasGatilhos();
