/*
 * Fills pop-up menus with edit commands for up to two text widgets and with export, field-type and
 * column-width commands for a grid. Each configuring call stores its targets in members and adds
 * only the items whose caption, accelerator marks removed, is not in the menu yet; the handlers
 * read those members when triggered, so items added by an earlier call act on the latest binding.
 * Export writes the grid through exportGrid after a save dialog, the field-type command asks the
 * catalog layer for names and types, and the width command measures texts of the current row.
 */
#include "desktop/base/common_menus.h"

#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/catalog/catalog_fields.h"
#include "dbaccess/connection/access_layers.h"
#include "desktop/base/grid_view.h"
#include "desktop/base/guarded_slot.h"
#include "desktop/base/memo_viewer.h"
#include "desktop/base/module_environment.h"

#include <QAction>
#include <QFileInfo>
#include <QUrl>
#include <QMenu>
#include <QStyle>

namespace {
// Removing the marks makes "Exportar para &XML" and "Exportar para XML" the same caption.
QString semAcelerador(QString texto) { return texto.remove(QLatin1Char('&')); }

bool temItem(const QMenu* menu, const QString& titulo)
{
    const QString procurado = semAcelerador(titulo);
    for (const QAction* a : menu->actions())
        if (!a->isSeparator() && semAcelerador(a->text()) == procurado)
            return true;
    return false;
}

// Any separator anywhere in the menu counts, so a menu that already has one gets no other,
// wherever it sits.
bool temSeparador(const QMenu* menu)
{
    for (const QAction* a : menu->actions())
        if (a->isSeparator())
            return true;
    return false;
}

struct FormatoExportacao {
    const char* tipo;
    GridExportFormat formato;
    const char* descricao;
    const char* extensao;
};
constexpr FormatoExportacao kFormatos[] = {
    {"XML", GridExportFormat::Xml, "XML", ".xml"},
    {"HTML", GridExportFormat::Html, "HTML", ".html"},
    {"XLS", GridExportFormat::Xlsx, "Planilha", ".xlsx"},
    {"TXT", GridExportFormat::Txt, "Texto", ".txt"},
};
}  // namespace

MenusJanelaComum::MenusJanelaComum(TDMOstravelt& dm, QWidget* janela)
    : QObject(janela), dm_(dm), ui_(dm.ui()), janela_(janela)
{
}

// The slot is invoked by name on every memo still alive, on both when both are set; a destroyed
// memo reads as null through QPointer and is skipped.
void MenusJanelaComum::acaoMemo(const char* slot)
{
    for (QWidget* m : {memoAvancado_.data(), memo_.data()})
        if (m)
            QMetaObject::invokeMethod(m, slot);
}

void MenusJanelaComum::SetConfigBasicasPopMenu(QMenu* menu, QWidget* memoAvancado, QWidget* memo)
{
    memoAvancado_ = memoAvancado;
    memo_ = memo;
    struct Item {
        const char* titulo;
        QKeySequence::StandardKey tecla;
        const char* sufixo;
        const char* slot;
    };
    const Item itens[] = {
        {"Recortar", QKeySequence::Cut, "Recortar1", "cut"},
        {"Copiar", QKeySequence::Copy, "Copiar1", "copy"},
        {"Colar", QKeySequence::Paste, "Colar1", "paste"},
        {"-", QKeySequence::UnknownKey, "", nullptr},
        {"Selecionar Tudo", QKeySequence::SelectAll, "SelecionarTudo1", "selectAll"},
    };
    for (const Item& item : itens) {
        if (!item.slot) {
            if (!temSeparador(menu))
                menu->addSeparator();
            continue;
        }
        const QString titulo = QString::fromUtf8(item.titulo);
        if (temItem(menu, titulo))
            continue;
        QAction* a = menu->addAction(titulo);
        // The name is the menu's object name plus the suffix, so actions of different menus get
        // distinct names.
        a->setObjectName(menu->objectName() + QLatin1String(item.sufixo));
        a->setShortcut(QKeySequence(item.tecla));
        // The memo handles the keys itself; the shortcut is shown in the menu only.
        a->setShortcutContext(Qt::WidgetShortcut);
        const char* slot = item.slot;
        connect(a, &QAction::triggered, this, guarded(ui_, [this, slot] { acaoMemo(slot); }));
    }
}

void MenusJanelaComum::SetConfigPopMenuGrid(QMenu* menu, GridView* grid, const QString& tabelaSQLOrigem,
                                            const QString& tpBaseOrigDest)
{
    grid_ = grid;
    tabelaSQL_ = tabelaSQLOrigem;
    lado_ = tpBaseOrigDest;
    // Without a window the items are added with empty icons.
    QStyle* estilo = janela_ ? janela_->style() : nullptr;
    auto icone = [estilo](QStyle::StandardPixmap p) { return estilo ? estilo->standardIcon(p) : QIcon(); };
    struct ItemExportacao {
        const char* titulo;
        const char* nome;
        const char* tipo;
    };
    const ItemExportacao exportacoes[] = {
        {"Exportar para &XML", "ExportarparaXML1", "XML"},
        {"Exportar para &HTML", "ExportarparaHTML1", "HTML"},
        {"Exportar para &TXT", "ExportarparaTXT1", "TXT"},
        {"Exportar para &XLS", "ExportarparaXLS1", "XLS"},
    };
    for (const ItemExportacao& e : exportacoes) {
        const QString titulo = QString::fromUtf8(e.titulo);
        if (temItem(menu, titulo))
            continue;
        QAction* a = menu->addAction(icone(QStyle::SP_DialogSaveButton), titulo);
        a->setObjectName(QLatin1String(e.nome));
        const QString tipo = QLatin1String(e.tipo);
        // tipo is copied into each handler; the grid comes from grid_ when the item is triggered,
        // not from this call's argument.
        connect(a, &QAction::triggered, this, guarded(ui_, [this, tipo] { ExportaDadosGrid(tipo, grid_); }));
    }
    if (!temSeparador(menu))
        menu->addSeparator();
    if (!temItem(menu, QStringLiteral("Mostar Tipo &Campos"))) {
        QAction* a = menu->addAction(icone(QStyle::SP_FileDialogDetailedView), QStringLiteral("Mostar Tipo &Campos"));
        a->setObjectName(QStringLiteral("MostarTipoCampos1"));
        connect(a, &QAction::triggered, this, guarded(ui_, [this] { MostrarTipoCampos(tabelaSQL_, lado_); }));
    }
    if (!temItem(menu, QStringLiteral("Ajustar Campos"))) {
        QAction* a = menu->addAction(icone(QStyle::SP_ArrowRight), QStringLiteral("Ajustar Campos"));
        a->setObjectName(QStringLiteral("AjustarCampos1"));
        a->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
        // This context, together with adding the action to the grid below, makes Ctrl+A fire while
        // the grid or one of its children has the focus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, guarded(ui_, [this] { AjustarCampos(grid_); }));
        // The shortcut works in the grid itself, not only while the menu is open.
        if (grid)
            grid->addAction(a);
    }
}

void MenusJanelaComum::ExportaDadosGrid(const QString& tipo, GridView* grid)
{
    // Example: " xls " becomes "XLS", which selects Xlsx with ".xlsx" and the filter "Planilha
    // (*.xlsx)".
    const QString t = tipo.trimmed().toUpper();
    const FormatoExportacao* formato = nullptr;
    for (const FormatoExportacao& f : kFormatos)
        if (t == QLatin1String(f.tipo))
            formato = &f;
    if (!formato || !grid || !grid->model())
        return;
    const QString extensao = QLatin1String(formato->extensao);
    const QString filtro = QStringLiteral("%1 (*%2)").arg(QLatin1String(formato->descricao), extensao);
    QString arquivo = ui_.escolherArquivoSalvar(QStringLiteral("Exportar para %1").arg(t), filtro, extensao);
    if (arquivo.isEmpty())
        return;
    // The extension is added only to a bare name: "dados" becomes "dados.xlsx", while "dados.csv"
    // is kept as typed.
    if (!arquivo.endsWith(extensao, Qt::CaseInsensitive) && !QFileInfo(arquivo).fileName().contains(QLatin1Char('.')))
        arquivo += extensao;
    {
        // The guard ends with this block, so the wait window is gone before the file is handed to
        // the user's program.
        const WaitGuard aguarde(ui_, QStringLiteral("Aguarde Exportando Registros..."));
        exportGrid(*grid->model(), grid->visibleColumns(), formato->formato, arquivo);
    }
    ui_.abrirExterno(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()));
}

void MenusJanelaComum::MostrarTipoCampos(const QString& tabelaSQL, const QString& lado)
{
    if (tabelaSQL.trimmed().isEmpty()) {
        ui_.mostrarAviso(QStringLiteral("Não hà SQL para ser Executado."));
        return;
    }
    QStringList linhas;
    {
        const WaitGuard aguarde(ui_, QStringLiteral("Aguarde Validando Ligações..."));
        const ContextoExecucao contexto = dm_.contexto().snapshot();
        const AmbienteCatalogo ambiente = AmbienteCatalogoDoModulo(dm_);
        QStringList nomes, tipos;
        // Only the exact text "Destino" selects the target side; any other value, "Origem"
        // included, reads the source side.
        if (lado == QLatin1String("Destino")) {
            nomes = GetListaCamposDestino(contexto.TipoBaseDestino, tabelaSQL, ListaNomes, dm_, ambiente);
            tipos = GetListaCamposDestino(contexto.TipoBaseDestino, tabelaSQL, ListaTipos, dm_, ambiente);
        } else {
            // The source's access layer decides what is passed: DbExpress and Ado connections go
            // as conexao, a Zeos one as zeos, and any other layer or none leaves both null.
            const std::optional<Layer> camada = GetClasseConexao(contexto.TipoBaseOrigem);
            DbConnection* conexao = nullptr;
            DbConnection* zeos = nullptr;
            if (camada == Layer::DbExpress)
                conexao = &dm_.SQLConectionBaseOrigem();
            else if (camada == Layer::Ado)
                conexao = &dm_.ADOConectionOrigem();
            else if (camada == Layer::Zeos)
                zeos = &dm_.ZConnectionOrigem();
            nomes = GetListaCamposOrigem(contexto.TipoBaseOrigem, tabelaSQL, ListaNomes, conexao, zeos, ambiente);
            tipos = GetListaCamposOrigem(contexto.TipoBaseOrigem, tabelaSQL, ListaTipos, conexao, zeos, ambiente);
        }
        // Lines read "0 - NOME (TIPO)", counted from zero; value(i) gives an empty type when the
        // type list is shorter than the name list.
        for (int i = 0; i < nomes.size(); ++i)
            linhas << QStringLiteral("%1 - %2 (%3)").arg(i).arg(nomes[i].trimmed(), tipos.value(i).trimmed());
    }
    // An empty field list ends without a message, after the wait window has already closed.
    if (linhas.isEmpty())
        return;
    const QString texto = QStringLiteral("Campos Tabela %1...\n\n").arg(lado) + linhas.join(QLatin1Char('\n'));
    MostrarTextoSomenteLeitura(janela_, QStringLiteral("Campos"), texto, QSize(460, 360));
}

void MenusJanelaComum::AjustarCampos(GridView* grid)
{
    if (!grid || !grid->model())
        return;
    const QAbstractItemModel* m = grid->model();
    // -1 stands for no current row, and the widths then come from the captions alone.
    const int linha = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    for (int coluna : grid->visibleColumns()) {
        const QString nome = m->headerData(coluna, Qt::Horizontal).toString();
        const QString valor = linha >= 0 ? m->index(linha, coluna).data().toString() : QString();
        // The texts compete by character count: caption "Codigo" (6) against value "12345678" (8)
        // sizes the column for the value.
        grid->setColumnWidth(coluna, grid->widthForText(valor.size() > nome.size() ? valor : nome));
    }
}
