#include "tests/screenshots/screenshot_capture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <cstdio>

namespace {
QString& pastaSaida()
{
    static QString pasta = QStringLiteral("docs/screenshots");
    return pasta;
}
}  // namespace

void definirPastaCapturas(const QString& pasta)
{
    pastaSaida() = pasta;
    QDir().mkpath(pasta);
}

QString pastaCapturas() { return pastaSaida(); }

void salvarCaptura(const QPixmap& imagem, const QString& nome)
{
    const QString arquivo = QDir(pastaSaida()).filePath(nome + QStringLiteral(".png"));
    if (!imagem.save(arquivo))
        std::fprintf(stderr, "could not write %s\n", qPrintable(arquivo));
    else
        std::printf("%s\n", qPrintable(arquivo));
}

int tratarDialogosDoComando(const std::function<void()>& comando, int quantos,
                            const std::function<int(QDialog& dialogo, int ordem)>& cadaDialogo)
{
    int proximo = 0;
    QTimer vigia;
    vigia.setInterval(30);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible() || proximo >= quantos)
            return;
        QTest::qWait(50);
        const int resultado = cadaDialogo(*dialogo, proximo);
        dialogo->done(resultado);
        ++proximo;
    });
    vigia.start();
    comando();
    vigia.stop();
    return proximo;
}

void assentarJanela(QWidget& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "%s was not exposed\n", qPrintable(w.objectName()));
    QTest::qWait(50);
}

void salvarJanela(QWidget& w, const QString& nome)
{
    assentarJanela(w);
    salvarCaptura(w.grab(), nome);
}
