#pragma once

// The program area of the simulated firmware: it turns the requests of a
// program transfer into the stored program at EEPROM 48 and the default
// output state at EEPROM 24, as the program's stored-program reader reads
// them, and it plays the manual action.
//
// A transfer is accepted in this order, and every request out of it gets
// no reply (the program then sees a time-out) and a warning:
//
//   CMD_MAH with 255 in byte 8   opens a transfer (a clock setting with
//                                another flag, or a restart, closes it)
//   CMD_DEBUT_PROGRAMME          the default state (byte 2) goes to 24, the
//                                stored program becomes empty (0xFF at 48)
//   CMD_CONDITION                condition number byte 2, counted from 0:
//                                the next one, or one already received
//                                again (a retry), which drops those after it
//   CMD_HORAIRE                  the time parts of the last condition, as
//                                its day code asks: HORAIRE_DEBUT and
//                                HORAIRE_FIN for a window (11), HORAIRE_CYCLE
//                                for a period (12), HORAIRE_DEBUT for a day
//
// After every accepted request the stored program is written again: each
// condition whose time parts have all arrived, in order, then 0xFF. So a
// transfer that stops half-way leaves the complete conditions received so
// far, closed by 0xFF, and never a record that lacks its time.
//
// Record layout, per day code (header: output, number of input records,
// flags, state, 0 in bytes 4 to 10, then the delay low byte first); the
// lengths are those of the EEPROM map, which the program's transfer checks
// a program against before it sends it:
//
//   0    header                                        13 bytes
//   11   header (flags 1), 09 01 h m s 0 0 0 0,
//                          09 00 h m s 0 0 0 0          31 bytes
//   12   header (1 record), 0B 00 day month h m period 0 0 0   23 bytes
//   day  header (1 record), 09 00 day h m s 0 0 0 0      23 bytes
//
// The program must end below the run-mode byte at 255: a condition that
// would not fit in 48 to 254 with the closing 0xFF is refused, and so is
// one whose output number (253, 255) would read as a comment mark or the
// end of the program.

#include "simulator/device/Behaviours.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::sim {

class SimulatedProgram final : public ProgramHandler {
public:
    std::optional<std::vector<std::uint8_t>> handle(Device& device, std::span<const std::uint8_t, 16> request) override;
    void onClockSet(Device& device, std::uint8_t flag) override;
    void onStart(Device& device) override;

    // The stored program as it would be written now (complete conditions,
    // then 0xFF).
    [[nodiscard]] std::vector<std::uint8_t> storedProgram() const;

    enum class Session { Closed, Opened, Receiving };
    [[nodiscard]] Session session() const { return session_; }

private:
    struct Record {
        std::uint8_t sortie = 0;
        std::uint8_t state = 0;
        std::uint8_t delayHigh = 0;
        std::uint8_t delayLow = 0;
        std::uint8_t jour = 0;
        std::optional<std::array<std::uint8_t, 3>> debut; // h m s
        std::optional<std::array<std::uint8_t, 3>> fin;   // h m s
        std::optional<std::array<std::uint8_t, 5>> cycle; // day month h m period

        [[nodiscard]] bool complete() const;
        void appendTo(std::vector<std::uint8_t>& out) const;
    };

    std::optional<std::vector<std::uint8_t>> start(Device& device, std::span<const std::uint8_t, 16> request);
    std::optional<std::vector<std::uint8_t>> condition(Device& device, std::span<const std::uint8_t, 16> request);
    std::optional<std::vector<std::uint8_t>> horaire(Device& device, std::span<const std::uint8_t, 16> request);
    std::optional<std::vector<std::uint8_t>> refuse(const Device& device, const std::string& why) const;
    void store(Device& device) const;

    Session session_ = Session::Closed;
    std::vector<Record> records_;
};

} // namespace vantrel::sim
