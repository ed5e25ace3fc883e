#pragma once
// The value-mapping windows in the screenshots: the settings window (its grid and the tabs
// of a mapping being edited, with a test query run), the editor with matched and unmatched
// keys, the result window of the link check and the window of all mappings, filled from a
// project over SQLite bases.
void salvarJanelasDepara();
