// Renders the Flashwright window, as it looks while it programs a device,
// to a PNG file: screenshot_flashwright OUTPUT.png

#include "loader/run/ProgrammingRun.h"
#include "loader/window/FrmMain.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_flashwright OUTPUT.png\n");
        return 2;
    }
    flashwright::FrmMain window;
    window.setStatus(flashwright::ProgrammingRun::kStatusProgramming);
    window.showProgressBar();
    window.setProgressRange(0, 2016);
    window.setProgressValue(1290);
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screenshot_flashwright: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
