#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QMessageBox::information(nullptr, QStringLiteral("Vantrel"),
                             QStringLiteral("The main window is not built yet."));
    return 0;
}
