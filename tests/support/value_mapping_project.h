#pragma once
// A project whose table link CLIENTES takes a state id through a value mapping, over real
// databases: the source holds CLIENTES (ID, NOME, ESTADO, CIDADE) with keys that differ
// only in case, a NULL and an empty key; the target holds CLIENTES (ID, NOME, UF_ID), the
// lookup table ESTADOS (NOME, UF_ID, SIGLA) and LOCAIS (CIDADE, ESTADO, UF_ID). The data
// module is connected to the knowledge base and to both bases, the run context points at
// them, and the link's field mapping is made from the real tables as the wizard does.
#include "tests/support/desktop_fixture.h"
#include "tests/support/kb_project.h"
#include "tests/support/real_databases.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

class CenarioDepara {
public:
    CenarioDepara(BaseReal origem, BaseReal destino);
    ~CenarioDepara();
    bool disponivel() const { return origem_.disponivel() && destino_.disponivel(); }

    DesktopFixture t;
    BaseConhecimentoDeTeste kb;
    int projeto = 0;
    int tabela = 0;

    TDMOstravelt& dm() { return t.dm; }
    RecordingUiHooks& ui() { return t.ui; }
    BaseDeTeste& origem() { return origem_; }
    BaseDeTeste& destino() { return destino_; }
    QString tipoOrigem() { return origem_.tipoBase(); }
    QString tipoDestino() { return destino_.tipoBase(); }

    // A mapping of the link giving UF_ID from ESTADOS by ESTADO (kind 1, lookup on the
    // target); `valores` changes any column. Returns its id.
    int incluirDepara(const QMap<QString, QVariant>& valores = {});
    // The saved file path of a mapping (null when none).
    QVariant caminhoDepara(int id);
    // The default and the "converted" flag of a field of the link's field mapping.
    QVariant padraoDoCampo(const QString& campo);
    QString converteDoCampo(const QString& campo);
    // Runs the link's conversion with the engine's thread; the run log.
    QStringList executarConversao();
    // The target rows "ID|NOME|UF_ID" (NULL as "NULL"), by ID.
    QStringList linhasDestino();

private:
    void abrirLados();
    void fecharLados();

    BaseDeTeste origem_;
    BaseDeTeste destino_;
};
