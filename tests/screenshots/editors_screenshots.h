#pragma once
// The shared editor pieces and the project tools in the screenshots: the SQL editor with its
// completion list open, the query-result panel with rows and with an error, the table data
// browser and the target-table diagram of a project with several rows of tables, over a
// knowledge base and SQLite databases of their own (part of the screenshots program).
void salvarJanelasEditores();
