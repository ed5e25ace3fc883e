#pragma once
// The project package commands of the project tree's menu ("Exportar Projeto" and
// "Importar Projeto"): the version gate, the file questions, the wait window and the
// messages, over the package core of engine/package. The package is made and read in
// memory: the only file written is the package the user named, and no file is unpacked
// into or deleted from any folder. GUI thread; everything shown goes through UiHooks.
#include <QString>
#include <optional>

class TDMOstravelt;

// False, after the warning "Rotina disponível somente para versão do Firebird 2.1 ou
// Superior.", when the knowledge base's on-disk structure numbers, read from the monitoring
// table, are below (2, 1): that is, when there is no such table (before Firebird 2.1).
bool VerificarVersaoFirebird(TDMOstravelt& dm);

// Asks where to save, then writes the package of the project. True when the file was
// written; a cancelled question, or a failure (shown), gives false.
bool ExportarProjeto(TDMOstravelt& dm, int AConversaoId, const QString& ANome);

// Asks for the package, then imports it as a new project in the folder (none: no folder).
// Shows "Importação Realizada com Sucesso." or the reason of the refusal, the knowledge
// base then left as it was. Returns whether the project was imported.
bool ImportarProjeto(TDMOstravelt& dm, std::optional<int> APasta);
