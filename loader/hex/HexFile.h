#pragma once

// The HEX file and the work files on disk. A relative HEX path is taken
// from the loader's program folder, which is also where the four work files
// are created; the process's working folder is never changed.

#include "loader/hex/IntelHex.h"

#include <filesystem>
#include <string>

namespace flashwright {

// File names of the four work files, as the WORKFILES section of the
// parameter file gives them, relative to the program folder.
struct WorkFileNames {
    std::string progmem;
    std::string eedata;
    std::string userid;
    std::string config;
};

// The largest HEX file that is read. No PIC18 image comes near it: the
// whole 2 MiB program space written as 16-byte records is under 6 MB.
inline constexpr std::size_t kMaxHexFileSize = std::size_t{16} << 20U;

// The whole text of a HEX file, read in one go.
struct HexFileText {
    std::int16_t code = kHexValid; // kHexValid, or kHexUnreadable
    std::string text;
    std::string description; // why the file could not be read
};

[[nodiscard]] std::filesystem::path resolveInFolder(const std::filesystem::path& path,
                                                    const std::filesystem::path& programFolder);

// Reads the file at path (relative paths from programFolder): a regular
// file only, of at most kMaxHexFileSize bytes; anything else gives
// kHexUnreadable and a description that names the path.
[[nodiscard]] HexFileText readHexFile(const std::filesystem::path& path, const std::filesystem::path& programFolder);

// Reads and checks the file: kHexValid, or the code and description of
// the first fault.
[[nodiscard]] HexCheckResult checkHexFile(const std::filesystem::path& path,
                                          const std::filesystem::path& programFolder);

// Steps of the conversion, as the run-time failure message numbers them.
enum class ConversionStep : int {
    Starting = 1,
    OpeningHexFile = 2,
    CreatingProgmem = 3,
    CreatingEedata = 4,
    CreatingUserid = 5,
    CreatingConfig = 6,
    WritingProgmem = 8,
    WritingUserid = 9,
    WritingConfig = 10,
    WritingEedata = 11,
};

struct ConversionResult {
    // The number of program-memory rows written (0 or more), the check's
    // negative code (no work file touched), or -1 after a run-time failure.
    std::int32_t result = 0;
    HexCheckResult check;                // the check's outcome
    bool runtimeFailure = false;         // result -1: message is the failure box's text
    std::string message;                 // "ERR n/step (description)" after a run-time failure
    std::vector<ProgramRow> programRows; // the rows written to the program-memory file
};

// Checks text and, when it is valid, writes the four work files into
// programFolder (each replaced), in the order progmem, eedata, userid,
// config. A failure to create or write one gives result -1 and the
// message; the work files are then left as far as they were written.
[[nodiscard]] ConversionResult convertHexText(std::string_view text, const std::filesystem::path& programFolder,
                                              const WorkFileNames& names);

// Reads the file once, then as convertHexText.
[[nodiscard]] ConversionResult convertHexFile(const std::filesystem::path& path,
                                              const std::filesystem::path& programFolder, const WorkFileNames& names);

} // namespace flashwright
