#pragma once

// The clock request that opens a program transfer, as the transfer needs
// it: the device clock set from the PC clock with a programming flag. The
// main window's clock procedures implement it; its outcome shows in the
// connection state's flags, as for every exchange.

#include <cstdint>

namespace vantrel::programming {

class ClockRequest {
public:
    virtual ~ClockRequest() = default;

    // Sets the device clock from the PC clock; flagProgrammation goes into
    // byte 8 of the request (255 when a program transfer starts).
    virtual void mah(std::uint8_t flagProgrammation) = 0;
};

} // namespace vantrel::programming
