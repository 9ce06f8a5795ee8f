#pragma once

// Reads the output program that the device stores in its EEPROM from
// address 48 on, byte by byte, and writes it into the CONDITIONS section
// of config.xml. The program being edited is not touched: the editor picks
// the read program up when it next loads config.xml.
//
// The stored program is a sequence of records, ended where a record would
// start with 0xFF. A record is:
//
//   [FD n c1..cn]             an optional comment of n characters
//   header, 13 bytes          output, number of input records, flags,
//                             then (byte 4 bit 7 clear) the value as a word
//                             at 3, or (set) the copied input at 3, the value
//                             at 5 and the offset at 7; the delay at 11
//   2 time blocks             when bit 0 of the flags is set: type 9 blocks
//                             (9 bytes; byte 1 not 0 = window start, 0 =
//                             window end) or other types (5 bytes, skipped)
//   input records, 10 bytes   type 9: day and start time; 11: a period;
//                             0 to 8: the test of that input slot
//
// Words are low byte first and signed. The walk stops, saving nothing, at
// the first read that fails (its message has been shown) and before it
// would read past the end of the EEPROM (one message).

#include "core/config/ListControl.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Clock.h"
#include "core/services/Prompter.h"
#include "core/services/Translator.h"
#include "programming/storage/ProgramStore.h"

#include <QByteArray>
#include <QString>

namespace vantrel::programming {

enum class ResultatLecture {
    Enregistre,          // the device's program is in config.xml
    AucunProgramme,      // the device holds no program; config.xml keeps its own
    EchecLecture,        // a read failed; nothing was saved
    HorsMemoire,         // the program runs past the end of the EEPROM; nothing was saved
    EchecEnregistrement, // config.xml could not be loaded or saved (reported)
};

// What a read gave: the outcome, and the program read (empty unless it
// was read whole).
struct [[nodiscard]] LectureProgramme {
    ResultatLecture resultat = ResultatLecture::EchecLecture;
    Conditions programme;
};

// A comment as the device stores it (one byte per character, in the
// Windows-1252 code page), as text that config.xml can hold: every control
// character becomes '?'.
[[nodiscard]] QString commentText(const QByteArray& bytes);

class StoredProgramReader {
public:
    // listeSorties: the main window's outputs list; the item data of entry
    // n is the format code of output n.
    StoredProgramReader(core::DeviceRequests& requests, ProgramStore& store, services::Texts texts,
                        services::Prompter& prompter, services::Clock& clock,
                        const core::config::ListControl& listeSorties);

    // Reads the stored program and saves it into config.xml. Holds the link
    // busy, and lets the window process its events after every record.
    LectureProgramme litProgramme();

private:
    class Walk;
    bool readRecord(Walk& walk, int& a, std::uint8_t first, int k, const QString& baseName, Condition& c) const;

    core::DeviceRequests& requests_;
    ProgramStore& store_;
    services::Texts texts_;
    services::Prompter& prompter_;
    services::Clock& clock_;
    const core::config::ListControl& listeSorties_;
};

} // namespace vantrel::programming
