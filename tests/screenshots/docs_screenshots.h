#pragma once
// The project-knowledge windows in the screenshots: the table notes in their four uses,
// the rich-text editor with its find bar, large editor and a printed page, the data
// dictionary with its HTML export, the integration-test editor, and the documents with
// their standard documents, each filled from a project of their own.

void salvarJanelasDocumentacao();
