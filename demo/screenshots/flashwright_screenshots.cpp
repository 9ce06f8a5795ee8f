// Renders the Flashwright window, as it looks while it programs a device,
// to OUTPUT_FOLDER/flashwright.png (scripts/screenshots):
//
//   flashwright-screenshots OUTPUT_FOLDER

#include "loader/run/ProgrammingRun.h"
#include "loader/window/FrmMain.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: flashwright-screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    flashwright::FrmMain window;
    window.setStatus(flashwright::ProgrammingRun::kStatusProgramming);
    window.showProgressBar();
    window.setProgressRange(0, 2016);
    window.setProgressValue(1290);
    window.show();
    QApplication::processEvents();
    const QString file = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("flashwright.png"));
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "flashwright-screenshots: cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%s\n", qPrintable(file));
    return 0;
}
