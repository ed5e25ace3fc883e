#pragma once
// The step-4 grid menu's "Depara" commands: "Manutenção" (Ctrl+Alt+M) opens the window of
// all the project's value mappings on its own, "Configuração" (Ctrl+Alt+D) the settings of
// the current table link after checking that the link has a target, a source and mapped
// fields. Both open their window modally (open()) and free it when it closes. GUI thread only.
#include "editors/mappings/tfrm_from_to_setting.h"

#include <QString>
#include <functional>

class QWidget;
class TDMOstravelt;

inline constexpr const char* kAtalhoManutencaoDepara = "Ctrl+Alt+M";
inline constexpr const char* kAtalhoConfiguracaoDepara = "Ctrl+Alt+D";

// The window of all mappings, named with the prefix "Out_"; without mappings of the project
// only the warning. Returns the window, or null.
class TfrmFromToAll;
TfrmFromToAll* ComandoManutencaoDepara(TDMOstravelt& dm, QWidget* pai);

// The settings of the link; aoFechar hears whether the value-mapping tab must be rebuilt
// (the caller then runs CreateTabSheetDepara with it). Returns the window, or null after a
// refusal.
TfrmFromToSetting* ComandoConfiguracaoDepara(TDMOstravelt& dm, QWidget* pai, const ParametrosConfiguracaoDepara& p,
                                             std::function<void(bool reconstroi)> aoFechar);
