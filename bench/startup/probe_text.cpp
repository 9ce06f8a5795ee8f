// Child program of bench_startup: a window that shows one line of text (a
// label), which leaves the process once the label has painted its text.
// Laying out and drawing the text loads the font database, as every
// window with captions does.

#include <QApplication>
#include <QLabel>
#include <QString>

#include <cstdlib>

namespace {

class LeavesAfterItsFirstPaint final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        std::_Exit(0);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    LeavesAfterItsFirstPaint window(QStringLiteral("One line of text"));
    window.resize(320, 240);
    window.show();
    QApplication::exec();
    return 3; // never painted
}
