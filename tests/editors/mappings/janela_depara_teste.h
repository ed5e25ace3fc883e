#pragma once
// What the value-mapping window tests share: finding a window's child by its object name
// (a missing one fails the test), and the rows of a mapping table as text.
#include "editors/mappings/tabela_depara.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

template <typename T>
T* FilhoDaJanela(const QWidget& janela, const char* nome)
{
    T* widget = janela.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(widget, nullptr) << nome;
    return widget;
}

// Each row in the table's order: the key and its receiving values, and with comContagem the
// row count and the "Automático" mark, joined by "|".
inline QStringList LinhasTabelaDepara(const TabelaDepara& t, bool comContagem)
{
    QStringList r;
    for (int i = 0; i < t.quantidade(); ++i) {
        QStringList partes{t.texto(i, TabelaDepara::cSource)};
        for (int c : t.colunasDestino())
            partes << t.texto(i, c);
        if (comContagem)
            partes << t.texto(i, TabelaDepara::cQtde) << t.texto(i, TabelaDepara::cAutomatico);
        r << partes.join(QLatin1Char('|'));
    }
    return r;
}
