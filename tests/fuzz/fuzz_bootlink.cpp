// The boot-loader link's reply handling and the simulated boot loader's
// request handling on arbitrary bytes: no crash, no memory fault, and no
// reply byte reaches the caller unless the whole frame checked out.

#include "platform/bootlink/UsbBootLink.h"
#include "simulator/bootloader/BootLoaderCore.h"
#include "tests/support/ScriptedUsb.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vantrel::platform;
    const std::span<const std::uint8_t> input(data, size);

    // The input as the boot loader's reply, cut into reads at its first byte.
    if (!input.empty()) {
        vantrel::test::ScriptedUsb usb;
        const std::size_t cut = std::min<std::size_t>(input[0], input.size() - 1);
        usb.queueRead(vantrel::test::Bytes(input.begin() + 1, input.begin() + 1 + static_cast<std::ptrdiff_t>(cut)));
        usb.queueRead(vantrel::test::Bytes(input.begin() + 1 + static_cast<std::ptrdiff_t>(cut), input.end()));
        UsbBootLink link(usb);
        const auto h = link.openPIC(1, 0, 150);
        switch (input[0] % 3) {
        case 0: {
            BootPacket packet{6, 1, 0, 0, 0x30};
            const BootPacket before = packet;
            const auto r = link.sendGetPacket(h, packet, 5, 255, 1);
            if (r < 0 && packet != before)
                std::abort();
            break;
        }
        case 1: {
            std::array<std::uint8_t, 16> buffer{};
            buffer.fill(0xAA);
            const auto r = link.readPIC(h, BootRecord{1, 16, 0x1000, 1, 1}, buffer);
            if (r < 0 && buffer[0] != 0xAA)
                std::abort();
            break;
        }
        default: {
            const std::array<std::uint8_t, 16> row{};
            (void)link.writePIC(h, BootRecord{2, 16, 0x1000, 32, 1}, row);
            break;
        }
        }
    }

    // The input as a request to the simulated boot loader, raw and framed.
    vantrel::sim::BootLoaderCore core(vantrel::sim::kPic18F4550, {nullptr, 32768, nullptr, nullptr});
    (void)core.handle(input);
    if (size >= 1) {
        const auto frame = encodeBootRequest(0, static_cast<BootFrameCommand>(0x50 + (input[0] & 0x07)),
                                             input.subspan(1, std::min<std::size_t>(size - 1, kBootMaxPayload)));
        const auto outcome = core.handle(frame);
        if (outcome.reply && decodeBootReply(*outcome.reply).error != BootFrameError::None)
            std::abort();
    }
    return 0;
}
