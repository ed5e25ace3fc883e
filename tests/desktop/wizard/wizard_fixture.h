#pragma once
// What the wizard's window tests stand on: a knowledge base with one project of a few
// tables (finished and not), the data module connected to it, run context on that project.
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"

class WizardFixture {
public:
    WizardFixture();

    BaseConhecimentoDeTeste kb;
    DesktopFixture t;
    int projeto = 0;
    // The finished tables' lines "NAME(id)", in the order step 5 lists them.
    QStringList finalizadas;
};
