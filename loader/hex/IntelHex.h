#pragma once

// The Intel HEX reader of the firmware loader: the record check, the split
// of an image into the four work files of 16-byte rows (program memory,
// EEPROM, user ID, configuration), and the row format that the program
// write reads back. Text in, text out; the file layer is in HexFile.h.

#include "platform/text/TextHelpers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flashwright {

// Results of the check. Every negative code refuses the file.
inline constexpr std::int16_t kHexValid = 1;
inline constexpr std::int16_t kHexEmpty = -1;      // the file has no line at all
inline constexpr std::int16_t kHexMalformed = -2;  // a record whose fields do not add up
inline constexpr std::int16_t kHexChecksum = -3;   // a record fails its checksum
inline constexpr std::int16_t kHexBadLine = -4;    // a line that is neither blank nor a record
inline constexpr std::int16_t kHexNoEnd = -5;      // the file ends before an end-of-file record
inline constexpr std::int16_t kHexUnreadable = -6; // the file cannot be opened or read

// Record types.
inline constexpr std::uint8_t kRecordData = 0x00;
inline constexpr std::uint8_t kRecordEndOfFile = 0x01;
inline constexpr std::uint8_t kRecordExtendedSegment = 0x02;
inline constexpr std::uint8_t kRecordStartSegment = 0x03;
inline constexpr std::uint8_t kRecordExtendedLinear = 0x04;
inline constexpr std::uint8_t kRecordStartLinear = 0x05;

struct HexCheckResult {
    std::int16_t code = kHexValid;
    std::size_t line = 0;    // 1-based line of the fault; 0 when it is not one line's
    std::string description; // what is wrong, naming the line; empty when valid
};

// Checks the text of a HEX file: every line up to the end-of-file record is
// blank (blanks and tabs only) or one record, optionally indented or
// followed by blanks; each record's length matches its byte count, types
// 02 and 04 carry two data bytes, no type is above 05 and every checksum
// holds. Lines after the end-of-file record are not read, and the text
// ends at a Ctrl-Z (the old end-of-file mark) wherever it stands.
[[nodiscard]] HexCheckResult checkHexText(std::string_view text);

// HexPad: the upper-case hexadecimal digits of value, padded on the left
// with "0" to width characters (never cut when value has more digits).
using vantrel::text::hexPad;

// One row of the program-memory work file as it will be written: the
// row's address (a multiple of 16), its 16 bytes (0xFF where the record
// gives none) and which of them the image gives.
struct ProgramRow {
    std::uint32_t address = 0;
    std::array<std::uint8_t, 16> bytes{};
    std::uint16_t dataMask = 0; // bit i set: bytes[i] comes from the image
};

// The four work files' contents, lines ended by CR LF, in record order.
struct WorkFileTexts {
    std::string progmem;
    std::string eedata;
    std::string userid;
    std::string config;
    std::vector<ProgramRow> programRows; // the lines of progmem, decoded
};

// Splits a checked HEX text into work-file rows. A data record's bytes go,
// 16-byte row by row, to the memory space that the upper 16 bits of their
// address select: 0 to 31 program memory, 32 user ID, 48 configuration,
// 240 EEPROM (row address kept to 16 bits); other spaces are dropped.
// Addresses follow type 04 (upper 16 bits) and type 02 (segment x 16,
// offset within 64 KiB) records; records sharing a row give one line each.
// The text must have passed checkHexText.
[[nodiscard]] WorkFileTexts splitHexText(std::string_view checkedText);

// Both in one walk over the text: the check's result and, when the text is
// valid, its work-file rows in out (out is left empty otherwise). Without
// progmemText, out.progmem stays empty: its lines are those of
// out.programRows, which appendProgramRows writes out.
[[nodiscard]] HexCheckResult checkAndSplitHexText(std::string_view text, WorkFileTexts& out, bool progmemText = true);

// The program-memory work-file lines of rows (row line and CR LF each).
void appendProgramRows(std::string& out, std::span<const ProgramRow> rows);

// Formats one row line (55 characters, no line end): the address in six
// digits, a blank, then each byte in two digits followed by a blank.
void appendRowLine(std::string& out, std::uint32_t address, const std::array<std::uint8_t, 16>& bytes);

} // namespace flashwright
