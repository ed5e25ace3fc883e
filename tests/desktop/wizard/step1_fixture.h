#pragma once
// The step-1 frame over a private program folder and the recording hooks, with helpers to
// fill its fields and press its buttons as a user would.
#include "desktop/admin/tfrm_mostra_atualizacoes.h"
#include "desktop/wizard/tfrm_frame_source_database.h"
#include "tests/support/desktop_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class Step1Test : public ::testing::Test {
protected:
    Step1Test()
    {
        t.dm.contexto().alterar([](ContextoExecucao& c) { c.IdiomaSistema = QStringLiteral("Português(Brasil)"); });
    }

    QLineEdit* campo(const char* nome) { return frame.findChild<QLineEdit*>(QLatin1String(nome)); }
    QPushButton* botao(const char* nome) { return frame.findChild<QPushButton*>(QLatin1String(nome)); }
    QString estado() { return frame.findChild<QLabel*>(QStringLiteral("lblEstadoBase"))->text(); }

    // The fields of an embedded knowledge base in a file.
    void preencher(const QString& arquivo, const QString& host = QString())
    {
        campo("edtHost")->setText(host);
        campo("edtDataBase")->setText(arquivo);
        campo("edtUsuario")->setText(QStringLiteral("SYSDBA"));
        campo("edtSenha")->setText(QStringLiteral("masterkey"));
    }

    bool conectada() { return t.dm.SQLConectionBaseOstravelt().connected(); }

    // Closes the version-history window when the connection opened it.
    void fecharHistorico()
    {
        TfrmMostraAtualizacoes& h = frame.historicoVersoes();
        if (h.isVisible())
            h.findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
    }

    DesktopFixture t;
    QTemporaryDir pasta;
    TfrmFrameSourceDatabase frame{t.dm};
    QSignalSpy conectadaSpy{&frame, &TfrmFrameSourceDatabase::baseConectada};
    QSignalSpy agendaSpy{&frame, &TfrmFrameSourceDatabase::agendamentosPendentes};
};
