#pragma once

// The QApplication that a widget test needs, made at the first call and
// kept until the process ends (Qt allows one per process, and tests of one
// program share it). A test program that needs it before its first test
// starts links vantrel_widget_test_main (WidgetTestMain.cpp), which makes
// it first.

#include <QApplication>

namespace vantrel::test {

inline QApplication& widgetApplication()
{
    static int argc = 1;
    static char name[] = "vantrel_widget_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv); // lives until the process ends
    return *app;
}

} // namespace vantrel::test
