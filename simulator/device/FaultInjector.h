#pragma once

// Faults that a test or a user asks the simulator to inject into the
// traffic of a device: no reply, a reply with a bad CRC, a short reply, a
// failed write, a delayed reply, or a device that vanishes. Each fault
// applies to the writes it selects: those of one device or of every
// device, of one command, of EEPROM reads and writes at some addresses;
// and always, for the next k of them, or for every k-th one.
//
// Faults are written as text, the same on the command line, in the
// devices file and in control messages:
//
//   KIND[=VALUE][,KEY=VALUE]...
//
//   KIND:  no-reply | bad-crc | short[=BYTES KEPT] | fail-write
//          | delay=MS | vanish[=MS AWAY, 0 or none: until it is told back]
//   KEYS:  device=ID  cmd=CODE  addr=A[-B]  next=K  every=K
//
// For instance "no-reply,next=3", "bad-crc,every=2,device=7",
// "delay=800,cmd=0xF0", "no-reply,addr=16-19", "vanish=2000,cmd=0xFE,next=1".

#include "simulator/device/TimeSource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sim {

enum class FaultKind { NoReply, BadCrc, ShortReply, FailedWrite, Delay, Vanish };

enum class FaultTrigger {
    Always, // every selected write
    Next,   // the next count selected writes, then the fault is gone
    Every,  // every count-th selected write
};

struct FaultSpec {
    FaultKind kind = FaultKind::NoReply;
    std::optional<std::int32_t> device;        // every device when unset
    std::optional<std::uint8_t> command;       // byte 0 of the write
    std::optional<std::uint16_t> addressFirst; // EEPROM reads and writes at
    std::optional<std::uint16_t> addressLast;  //   addressFirst..addressLast
    FaultTrigger trigger = FaultTrigger::Always;
    unsigned count = 0;              // for Next and Every
    Millis duration{0};              // Delay: the delay; Vanish: time away (0 = until told)
    std::optional<std::size_t> keep; // ShortReply: bytes kept (default: all but the last)

    friend bool operator==(const FaultSpec&, const FaultSpec&) = default;
};

// Parses one fault; nullopt with error set when the text is not a fault.
[[nodiscard]] std::optional<FaultSpec> parseFaultSpec(std::string_view text, std::string& error);

// The text form of a fault, as parseFaultSpec reads it.
[[nodiscard]] std::string formatFaultSpec(const FaultSpec& spec);

// What the faults make of one write.
struct FaultDecision {
    bool failWrite = false;
    bool noReply = false;
    bool badCrc = false;
    std::optional<std::size_t> keep;
    Millis delay{0};
    std::optional<Millis> vanish; // the device vanishes after this write, for that long (0 = until told)
};

class FaultInjector {
public:
    // Adds a fault; returns its number, for the list.
    int add(const FaultSpec& spec);

    // Removes the faults of one device (those that name it), or all faults.
    void clear(std::optional<std::int32_t> device = std::nullopt);

    // One line per active fault: its number and its text.
    [[nodiscard]] std::vector<std::string> describe() const;

    [[nodiscard]] bool empty() const { return faults_.empty(); }

    // Decides what happens to one write of bytes to device, and counts it
    // for the faults that select it.
    [[nodiscard]] FaultDecision onWrite(std::int32_t device, std::span<const std::uint8_t> bytes);

private:
    struct Active {
        int number;
        FaultSpec spec;
        unsigned seen = 0; // selected writes so far
    };
    std::vector<Active> faults_;
    int nextNumber_ = 1;
};

} // namespace vantrel::sim
