#pragma once
// The line of the variables windows that says when the input form appears: it names the
// option as the "Opções" window shows it (its caption in quotes and its page), and the
// step the form appears at.
#include "desktop/admin/tfrm_opcoes.h"

#include <QCheckBox>
#include <QLabel>
#include <QAbstractButton>
#include <gtest/gtest.h>

inline void EsperarNotaFormEtapa4(TDMOstravelt& dm, const QLabel* nota)
{
    ASSERT_NE(nota, nullptr);
    EXPECT_TRUE(nota->isVisible());
    TfrmOpcoes opcoes(dm);
    const QCheckBox* opcao = opcoes.findChild<QCheckBox*>(QStringLiteral("chkAtivarFormVar"));
    ASSERT_NE(opcao, nullptr);
    // The option lies on the page that the side button "Geral" shows.
    const QWidget* pagina = opcoes.findChild<QWidget*>(QStringLiteral("pnOpcoesGeral"));
    ASSERT_NE(pagina, nullptr);
    EXPECT_TRUE(pagina->isAncestorOf(opcao));
    const QAbstractButton* botao = opcoes.findChild<QAbstractButton*>(QStringLiteral("btnGeral"));
    ASSERT_NE(botao, nullptr);
    const QString aba = botao->text();
    const QString texto = nota->text();
    EXPECT_TRUE(texto.contains(QLatin1Char('"') + opcao->text() + QLatin1Char('"'))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Ferramentas > Opções > ") + aba)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ao entrar na 4ª etapa"))) << texto.toStdString();
}
