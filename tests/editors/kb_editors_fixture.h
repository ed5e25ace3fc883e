#pragma once
// What the editor windows' tests stand on: a knowledge base with one project (the test's
// own connection for setup and checks), the data module connected to it with the run
// context on that project, and, when a test asks, a fresh real target database of a kind
// connected as the data module's target, as step 2 would connect it.
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/real_databases.h"

#include <memory>

class KbEditorsFixture {
public:
    KbEditorsFixture();
    ~KbEditorsFixture();

    BaseConhecimentoDeTeste kb;
    DesktopFixture t;
    int projeto = 0;

    // A link of the project (through cdsConvTabelas, as the step-4 frame adds them); its id.
    int incluirTabela(const QString& destino, int ordem);

    // A fresh database of the kind as the target or the source (TipoBaseDestino or
    // TipoBaseOrigem set); false when the kind's server is not available.
    bool conectarDestino(BaseReal base);
    bool conectarOrigem(BaseReal base);
    BaseDeTeste& destino() { return *destino_; }
    BaseDeTeste& origem() { return *origem_; }

private:
    bool conectarLado(std::unique_ptr<BaseDeTeste>& base, BaseReal tipo, bool ladoOrigem);

    std::unique_ptr<BaseDeTeste> destino_;
    std::unique_ptr<BaseDeTeste> origem_;
};
