// The main of the window tests that need their QApplication before the
// first test starts (their programs link vantrel_widget_test_main instead
// of GoogleTest's main): the one QApplication of WidgetApplication.h, which
// does not quit when its last window closes.

#include "tests/support/WidgetApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    vantrel::test::widgetApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
