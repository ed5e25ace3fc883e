#pragma once
// What a window test stands on: a private program folder (so Ostravelt.cfg is the test's
// own), the recording UiHooks that answer every question from presets, and the data
// module; optionally a copy of the upgraded knowledge base, connected.
#include "common/runtime/dm_ostravelt.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>

class DesktopFixture {
public:
    DesktopFixture();
    ~DesktopFixture();

    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm{Programa::Desktop, ui};

    // The configuration file of the program folder (not created until written).
    ConfigFile config() const { return dm.config(); }
    // Copies the upgraded knowledge base into the folder and connects the data module to it.
    // Returns the file's path; throws std::runtime_error when the connection fails.
    QString conectarBaseConhecimento();

private:
    QTemporaryDir pastaBase_;
};

// Connects the data module's knowledge-base connection to a file (SYSDBA, embedded).
bool conectarBaseConhecimento(TDMOstravelt& dm, const QString& arquivo);
