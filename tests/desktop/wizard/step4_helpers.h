#pragma once
// What the step-4 tests share: the frame entered over a project standing at step 4, the
// texts of a list, the knowledge base's links of the project.
#include "common/kb/kb_dataset.h"
#include "desktop/base/grid_view.h"
#include "desktop/wizard/step4/lista_tabelas_etapa4.h"
#include "desktop/wizard/tfrm_frame_get_set_sel_tables_conv.h"
#include "tests/support/step4_project.h"

#include <QAction>
#include <QPushButton>
#include <memory>

// The frame over the project, shown and entered (the lists loaded, the links open).
inline std::unique_ptr<TfrmFrameGetSetSelTablesConv> frameEntrado(ProjetoEtapa4& p)
{
    auto frame = std::make_unique<TfrmFrameGetSetSelTablesConv>(p.dm());
    frame->resize(1300, 640);
    frame->show();
    frame->entrarEtapa();
    return frame;
}

// The table names of a list, without counts, upper case and without a "public." schema,
// so that the kinds can be compared.
inline QStringList nomesComparaveis(const ListaTabelasEtapa4* lista)
{
    QStringList r;
    for (const QString& l : lista->linhas()) {
        QString n = ListaTabelasEtapa4::nomeTabela(l).toUpper();
        n.remove(QLatin1Char('"'));
        n.remove(QLatin1Char('`'));
        if (n.startsWith(QLatin1String("PUBLIC.")))
            n = n.mid(7);
        r << n;
    }
    return r;
}

// "TARGET|SOURCE|ORDER|TYPE|FINISHED" for each link of the project, in run order.
inline QStringList ligacoesDoProjeto(ProjetoEtapa4& p)
{
    QStringList r;
    for (const QVariantList& l :
         p.kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELA_DESTINO, VESK_CONVERSAO_TABELA_ORIGEM, "
                                    "VESK_CONVERSAO_ORDEM, VESK_CONVERSAO_TP_EXEC, VESK_CONVERSAO_VERIFICADO "
                                    "FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ? "
                                    "ORDER BY VESK_CONVERSAO_ORDEM, VESK_CONVERSAO_TABELAS_ID"),
                     {p.projeto}))
        r << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(l[0].toString().trimmed(), l[1].toString(), l[2].toString(), l[3].toString(), l[4].toString());
    return r;
}

// "TARGET|SOURCE" of every link of the project, sorted.
inline QStringList ligacoesOrdenadas(ProjetoEtapa4& p)
{
    QStringList r;
    for (const QVariantList& l : p.kb.linhas(QStringLiteral("SELECT VESK_CONVERSAO_TABELA_DESTINO, VESK_CONVERSAO_TABELA_ORIGEM "
                                                            "FROM VESK_CONVERSAO_TABELAS WHERE VESK_CONVERSAO_ID = ?"),
                                             {p.projeto}))
        r << l[0].toString().trimmed() + QLatin1Char('|') + l[1].toString().trimmed();
    r.sort();
    return r;
}

// A link written straight into the knowledge base, as a user would have left it; its id.
inline int incluirLigacao(ProjetoEtapa4& p, const QString& destino, const QVariant& origem = {},
                          const QString& verificado = QStringLiteral("N"), int ordem = 999)
{
    TabelaDeTeste t;
    t.destino = destino;
    t.origem = origem;
    t.verificado = verificado;
    t.ordem = ordem;
    return p.kb.incluirTabela(p.projeto, t);
}

// Selects the items whose table names are given (the first one becomes the focused item).
inline void selecionarItens(ListaTabelasEtapa4* lista, const QStringList& nomes)
{
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->clearSelection();
    bool primeiro = true;
    for (int i = 0; i < lista->count(); ++i)
        if (nomes.contains(ListaTabelasEtapa4::nomeTabela(lista->item(i)->text()))) {
            if (primeiro)
                lista->setCurrentRow(i, QItemSelectionModel::Select);
            lista->item(i)->setSelected(true);
            primeiro = false;
        }
}
