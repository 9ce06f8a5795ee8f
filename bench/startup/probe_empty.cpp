// Child program of bench_startup: an empty Qt window, which leaves the
// process at its first paint.

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace {

class LeavesAtFirstPaint final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { std::_Exit(0); }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    LeavesAtFirstPaint window;
    window.resize(320, 240);
    window.show();
    QApplication::exec();
    return 3; // never painted
}
