#pragma once
// Step 4 in the screenshots: the main window at 1366x768 with both lists, their counts and
// the grid of links, each pop-up menu open, the occurrence window of the automatic
// linking and the project picker, filled from a project of their own.
void salvarJanelasEtapa4();
