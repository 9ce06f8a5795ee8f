#pragma once

// The clock request of a transfer, for the tests until the main window's
// clock procedures can be linked: CMD_MAH with the fields of the test
// clock's present reading and the programming flag in byte 8.

#include "core/protocol/DeviceProtocol.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Clock.h"
#include "programming/transfer/ClockRequest.h"

#include <vector>

namespace vantrel::programming::test {

class TestClockRequest final : public ClockRequest {
public:
    TestClockRequest(core::DeviceRequests& requests, services::Clock& clock) : requests_(requests), clock_(clock) {}

    void mah(std::uint8_t flagProgrammation) override
    {
        flags.push_back(flagProgrammation);
        const QDateTime now = clock_.now();
        core::TrameRequete request{};
        request[0] = protocol::CMD_MAH;
        request[1] = now.date().dayOfWeek(); // Monday 1 to Sunday 7
        request[2] = now.time().hour();
        request[3] = now.time().minute();
        request[4] = now.time().second();
        request[5] = now.date().day();
        request[6] = now.date().month();
        request[7] = now.date().year() % 100;
        request[8] = flagProgrammation;
        core::TrameReponse reply;
        (void)requests_.echange(request, reply);
    }

    std::vector<std::uint8_t> flags; // every flag it was called with

private:
    core::DeviceRequests& requests_;
    services::Clock& clock_;
};

} // namespace vantrel::programming::test
