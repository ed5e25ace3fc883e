#pragma once
// What a test of the project tree stands on: a real knowledge base (a copy of the upgraded
// model) that the test fills with bound values, the data module connected to the same file
// with the recording UiHooks, and the tree widget over it, shown offscreen, its model
// watched by QAbstractItemModelTester. Also the tree as text, so that a test compares
// what the user sees in one assertion.
#include "common/runtime/dm_ostravelt.h"
#include "desktop/wizard/project_tree/arvore_projetos.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "tests/support/kb_project.h"
#include "tests/support/test_environment.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class ProjectTreeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder (a subfolder when pai is given) or a project (in pasta when given), with
    // an explicit id when id > 0 (else the generator's); returns the id.
    int pasta(const QString& nome, std::optional<int> pai = std::nullopt, int id = 0);
    int projeto(const QString& nome, std::optional<int> pasta = std::nullopt, int id = 0);

    // Every node in tree order, one line each: two blanks per level, "P" (folder) or "C"
    // (project), the id, the name between brackets and the picture number.
    QStringList arvoreComoTexto() const;
    // The node of that kind and id at that level (0 top).
    QModelIndex no(TipoNoArvore tipo, int id, int nivel) const;
    // Selects the node as a click would (the top-level node clicked is remembered).
    void clicar(const QModelIndex& no);
    void expandirTudo();
    // The folder of a project as the knowledge base holds it (0 for none).
    int pastaDoProjeto(int projeto);

    ModeloArvoreProjetos& modelo() const { return arvore->modelo(); }

    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm{Programa::Desktop, ui};
    BaseConhecimentoDeTeste kb;
    std::unique_ptr<ArvoreProjetos> arvore;
    std::unique_ptr<QAbstractItemModelTester> verificador;
};
