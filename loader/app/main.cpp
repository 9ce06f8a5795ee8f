#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Flashwright"));
    QMessageBox::information(nullptr, QStringLiteral("Flashwright"),
                             QStringLiteral("The firmware loader is not built yet."));
    return 0;
}
