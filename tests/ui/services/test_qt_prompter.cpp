// The message boxes' text in plain lines, as Flashwright's boxes show it.

#include "ui/services/QtServices.h"

#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

TEST(QtPrompter, ShowsEveryLineBreakAsANewLine)
{
    EXPECT_EQ(ui::QtPrompter::displayText(QStringLiteral("Device = X\rCONFIG bits: \r\n   0x300002 - 1F")),
              QStringLiteral("Device = X\nCONFIG bits: \n   0x300002 - 1F"));
}

} // namespace
} // namespace vantrel::test
