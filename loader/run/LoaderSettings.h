#pragma once

// The settings of one loader run: what the command line and the device's
// section of the parameter file decide. Written by the load step only and
// read by the run.

#include "loader/hex/HexFile.h"

#include <cstdint>
#include <string>

namespace flashwright {

struct LoaderSettings {
    std::int32_t usbId = -1;              // UsbID: the device's USB unique ID
    bool usbIdGiven = false;              // whether option usbid gave it (any value, -1 included)
    bool oldMode = false;                 // OldMode: the run-mode byte lives at the top of the EEPROM
    bool tryBoth = false;                 // TryBoth: the run-mode byte goes to both places
    std::string deviceName;               // DeviceName: option device, upper-cased
    std::string targetParts;              // TargetParts: key TARGET of the device's section
    bool noProgram = false;               // NoProgram: no HEX file, no erase, no program write
    bool identifyOnly = false;            // IdentifyOnly: identify and show the part
    bool bootLoop = false;                // BootLoop: send the bootload command again and again
    bool spyMode = false;                 // SpyMode: listen to the device and nothing else
    std::string hexFilePath;              // HexFilePath: option prg, as given (opened as given)
    std::uint8_t productCode = 0;         // ProductCode
    std::uint8_t firmwareHigh = 0;        // FirmwareHigh
    std::uint8_t firmwareLow = 0;         // FirmwareLow
    std::int16_t commandLengthOption = 9; // CommandLengthOption: option cmdlen
    std::uint8_t commandLength = 9;       // CommandLength: bytes of the bootload command sent
    std::int16_t commandValue = 23;       // CommandValue: byte 0 of the bootload command
    std::string deviceConfigText;         // DeviceConfigText: key CONFIG, trimmed; not used
    WorkFileNames workFiles;              // section WORKFILES
};

} // namespace flashwright
