#pragma once

// A link over the scripted USB library, on virtual time, with scripted
// message boxes.

#include "core/link/MultiUsb.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ScriptedUsb.h"
#include "tests/support/VirtualClock.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace vantrel::test {

class LinkFixture : public ::testing::Test {
protected:
    LinkFixture() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~LinkFixture() override { QLocale::setDefault(savedLocale_); }

private:
    QLocale savedLocale_;

protected:

    ScriptedUsb usb;
    core::ConnectionState state;
    VirtualClock clock;
    ScriptedPrompter prompter;
    core::MultiUsb link{usb, state, clock, prompter};
};

// A request of the given leading values, the rest 0.
inline core::TrameRequete trame(std::initializer_list<int> leading)
{
    core::TrameRequete request{};
    std::copy(leading.begin(), leading.end(), request.begin());
    return request;
}

} // namespace vantrel::test
