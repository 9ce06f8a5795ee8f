#pragma once

// A link over the scripted USB library, on virtual time, with scripted
// message boxes, for a user whose regional formats are the British ones.

#include "core/link/MultiUsb.h"
#include "core/services/RegionalSettings.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ScriptedUsb.h"
#include "tests/support/VirtualClock.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace vantrel::test {

class LinkFixture : public ::testing::Test {
protected:
    services::FixedRegionalSettings region{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    ScriptedUsb usb;
    core::ConnectionState state;
    VirtualClock clock;
    ScriptedPrompter prompter;
    core::MultiUsb link{usb, state, clock, prompter, region};
};

// A request of the given leading values, the rest 0.
inline core::TrameRequete trame(std::initializer_list<int> leading)
{
    core::TrameRequete request{};
    std::copy(leading.begin(), leading.end(), request.begin());
    return request;
}

} // namespace vantrel::test
