// Loaded into an installed program by the installation test (LD_PRELOAD),
// which has no other way into a program that it runs as users do. It
// answers every message box with its default button and prints its text
// ("box: ..."); once the device choice has listed the devices it prints
// them ("device: ...") and leaves the choice with Cancel, and when the main
// window then shows ("main window") it ends the program. Nothing of this is
// in the programs themselves.

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char* what, const QString& text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::printf("%s: %s\n", what, qPrintable(line));
    std::fflush(stdout);
}

class Probe final : public QObject {
public:
    explicit Probe(QObject* parent) : QObject(parent)
    {
        connect(&timer_, &QTimer::timeout, this, &Probe::look);
        timer_.start(20);
    }

private:
    void look()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(window))
                answer(box);
            else if (window->objectName() == QLatin1String("frmConnect"))
                leaveDeviceChoice(window);
            else if (window->objectName() == QLatin1String("MainScreen") && choiceLeft_ && !quitting_)
                quit();
        }
    }

    void answer(QMessageBox* box)
    {
        if (answered_.contains(box))
            return;
        answered_.append(box);
        say("box", box->text());
        QAbstractButton* button = box->defaultButton();
        if (button == nullptr)
            button = box->escapeButton();
        if (button != nullptr)
            button->click();
        else
            box->done(0);
    }

    // Once the search is over (the list is usable again) and has found
    // something.
    void leaveDeviceChoice(QWidget* dialog)
    {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ListeSennet"));
        auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("ExitEtalonnage"));
        if (choiceLeft_ || list == nullptr || cancel == nullptr || !list->isEnabled() || list->count() == 0)
            return;
        for (int i = 0; i < list->count(); ++i)
            say("device", list->item(i)->text());
        choiceLeft_ = true;
        cancel->click();
    }

    void quit()
    {
        quitting_ = true;
        say("main window", QStringLiteral("shown"));
        QCoreApplication::quit();
    }

    QTimer timer_;
    QList<QPointer<QMessageBox>> answered_;
    bool choiceLeft_ = false;
    bool quitting_ = false;
};

// Made once the application's event loop first runs: timers need it.
void startProbe()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { new Probe(QCoreApplication::instance()); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
