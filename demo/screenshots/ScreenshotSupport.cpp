#include "demo/screenshots/ScreenshotSupport.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace vantrel::demo::screenshots {

std::optional<QDir> start(int argc, char* argv[], const char* program, int& exitCode)
{
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", program);
        exitCode = 2;
        return std::nullopt;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        exitCode = 1;
        return std::nullopt;
    }
    return out;
}

bool save(QWidget& widget, const QString& path)
{
    QCoreApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(path), widget.width(),
                widget.height());
    return saved;
}

} // namespace vantrel::demo::screenshots
