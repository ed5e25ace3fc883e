/*
 * Keeps a table of named colour sets and turns one into a QPalette under the Fusion style. The
 * name list starts with "Default", which has no table entry and so leaves the application as it
 * is.
 */
#include "desktop/app/visual_styles.h"

#include <QApplication>
#include <QStyleFactory>

namespace {
struct Estilo {
    // Each QRgb is a 0xRRGGBB colour for one group of palette roles; texto serves window, base,
    // button and tooltip text alike.
    const char* nome;
    QRgb janela, base, alternada, texto, botao, destaque, textoDestaque, desabilitado;
};

// Light styles keep dark text; the two dark ones light text on dark panels.
constexpr Estilo kEstilos[] = {
    {"Cyan Dusk", 0x2b2f33, 0x1f2326, 0x272b2f, 0xe6e6e6, 0x363b40, 0x1fa3b4, 0xffffff, 0x8a9095},
    {"Aqua Light Slate", 0xe6edf1, 0xffffff, 0xf1f6f9, 0x1e2a32, 0xd6e2ea, 0x2a9fc4, 0xffffff, 0x8a969e},
    {"Emerald Light Slate", 0xe7efea, 0xffffff, 0xf0f6f2, 0x1d2b23, 0xd3e4d9, 0x2e9b63, 0xffffff, 0x87958c},
    {"Lavender Classico", 0xedeaf4, 0xffffff, 0xf5f2fa, 0x2a2438, 0xded7ec, 0x7a5ab8, 0xffffff, 0x928aa3},
    {"Sapphire Kamri", 0x1f2a44, 0x172036, 0x1c2640, 0xe8ecf6, 0x2b3857, 0x3b6fd8, 0xffffff, 0x7d88a3},
    {"Slate Classico", 0xdde2e5, 0xf7f8f9, 0xeceff1, 0x1f262b, 0xcbd3d8, 0x4d6b82, 0xffffff, 0x858f95},
};
}  // namespace

QStringList NomesEstilosVisuais()
{
    QStringList nomes{QStringLiteral("Default")};
    for (const Estilo& e : kEstilos)
        nomes << QLatin1String(e.nome);
    return nomes;
}

std::optional<QPalette> PaletaDoEstilo(const QString& nome)
{
    for (const Estilo& e : kEstilos) {
        // Names must match exactly, including case; "Default" or any unknown name falls through to
        // nullopt.
        if (nome != QLatin1String(e.nome))
            continue;
        QPalette p;
        p.setColor(QPalette::Window, QColor(e.janela));
        p.setColor(QPalette::WindowText, QColor(e.texto));
        p.setColor(QPalette::Base, QColor(e.base));
        p.setColor(QPalette::AlternateBase, QColor(e.alternada));
        p.setColor(QPalette::Text, QColor(e.texto));
        p.setColor(QPalette::Button, QColor(e.botao));
        p.setColor(QPalette::ButtonText, QColor(e.texto));
        p.setColor(QPalette::ToolTipBase, QColor(e.base));
        p.setColor(QPalette::ToolTipText, QColor(e.texto));
        p.setColor(QPalette::PlaceholderText, QColor(e.desabilitado));
        p.setColor(QPalette::Highlight, QColor(e.destaque));
        p.setColor(QPalette::HighlightedText, QColor(e.textoDestaque));
        // Dark windows get a lighter link: 0x2b2f33 has a qGray of 46, under 128, so the highlight
        // is lightened by 40%, while a factor of 100 leaves it unchanged.
        p.setColor(QPalette::Link, QColor(e.destaque).lighter(qGray(e.janela) < 128 ? 140 : 100));
        p.setColor(QPalette::BrightText, Qt::red);
        // Only the three text roles get a disabled colour; the other roles keep the default
        // QPalette's disabled shades.
        for (auto papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, papel, QColor(e.desabilitado));
        return p;
    }
    return std::nullopt;
}

bool AplicarEstiloVisual(QApplication& app, const QString& nome)
{
    const std::optional<QPalette> paleta = PaletaDoEstilo(nome.trimmed());
    if (!paleta)
        return false;
    // If Fusion cannot be created, the current style stays and only the palette is applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setPalette(*paleta);
    return true;
}
