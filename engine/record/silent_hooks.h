#pragma once
// UiHooks that show nothing: for the pipeline's own look-ups whose only failure is a
// missing rule it handles itself (a field type without a type code, for example).
#include "common/ui/uihooks.h"

class SilentUiHooks : public UiHooks {
public:
    void mostrarErro(const QString&) override {}
    void mostrarAviso(const QString&) override {}
    void mostrarInformacao(const QString&) override {}
    bool perguntar(const QString&) override { return false; }
    void mensagemAguarde(const QString&, bool) override {}
    void mostrarAlerta(AlertaJanela, const QString&) override {}
};
