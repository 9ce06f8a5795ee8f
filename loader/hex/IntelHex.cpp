#include "loader/hex/IntelHex.h"

#include "platform/text/TextHelpers.h"

#include <algorithm>
#include <cstring>

namespace flashwright {
namespace {

// Value of a hexadecimal digit, or 0xFF for any other character.
constexpr std::array<std::uint8_t, 256> kDigitValue = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(0xFF);
    for (int c = '0'; c <= '9'; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
    return t;
}();

using vantrel::text::kUpperHexDigits;

std::uint8_t digit(char c) { return kDigitValue[static_cast<unsigned char>(c)]; }

// The byte written by the two digits at p (both known to be digits).
std::uint8_t pairAt(const char* p) { return static_cast<std::uint8_t>((digit(p[0]) << 4U) | digit(p[1])); }

// Walks the lines of a text. A line ends at CR, LF or CR LF; the line end
// is not part of the line.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text)
    {
        nextCr_ = find('\r');
        nextLf_ = find('\n');
    }

    bool next(std::string_view& line)
    {
        if (pos_ >= text_.size())
            return false;
        // The next CR and the next LF are each looked for once, with
        // memchr, and kept until the walk has passed them: the text is
        // searched through once for each, however its lines end.
        if (nextCr_ < pos_)
            nextCr_ = find('\r');
        if (nextLf_ < pos_)
            nextLf_ = find('\n');
        const std::size_t start = pos_;
        const std::size_t end = std::min(nextCr_, nextLf_);
        line = text_.substr(start, end - start);
        pos_ = end;
        if (pos_ < text_.size() && text_[pos_] == '\r')
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
        ++number_;
        return true;
    }

    [[nodiscard]] bool atEnd() const { return pos_ >= text_.size(); }
    [[nodiscard]] std::size_t number() const { return number_; }

private:
    // The position of the first c at or after pos_, or the text's size.
    [[nodiscard]] std::size_t find(char c) const
    {
        const void* at = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
        return at == nullptr ? text_.size() : static_cast<std::size_t>(static_cast<const char*>(at) - text_.data());
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
    std::size_t nextCr_ = 0;
    std::size_t nextLf_ = 0;
};

// A line with its leading and trailing blanks and tabs removed.
std::string_view trimBlanks(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (!line.empty() && !blank(line.front()) && !blank(line.back()))
        return line; // the usual record line: nothing to trim
    return vantrel::text::trim(line, vantrel::text::kBlanks);
}

// The fields of one record line (after trimming), its data decoded.
struct Record {
    std::uint8_t count = 0;
    std::uint16_t address = 0;
    std::uint8_t type = 0;
    std::array<std::uint8_t, 256> data; // the first count bytes
};

std::string lineText(std::size_t line) { return "line " + std::to_string(line) + ": "; }

// Decodes and checks one trimmed line that starts with ":" into r. On a
// fault, fills result and returns false.
bool parseRecord(std::string_view rec, std::size_t line, Record& r, HexCheckResult& result)
{
    auto fail = [&](std::int16_t code, std::string what) {
        result.code = code;
        result.line = line;
        result.description = lineText(line) + std::move(what);
        return false;
    };
    const std::string_view digits = rec.substr(1);
    // The usual record in one pass: every pair decoded, checked for digits
    // and added up. Anything unusual is looked at again below, in the
    // order in which its faults are reported.
    if (digits.size() >= 10) {
        const std::uint8_t countHi = digit(digits[0]), countLo = digit(digits[1]);
        const auto count = static_cast<std::uint8_t>((countHi << 4U) | countLo);
        if ((countHi | countLo) < 0x10 && digits.size() == 10 + 2 * std::size_t{count}) {
            const char* p = digits.data();
            unsigned bad = 0, sum = 0;
            std::uint8_t head[4];
            for (std::size_t i = 0; i < 4; ++i, p += 2) {
                const std::uint8_t hi = digit(p[0]), lo = digit(p[1]);
                bad |= hi | lo;
                head[i] = static_cast<std::uint8_t>((hi << 4U) | lo);
                sum += head[i];
            }
            for (std::size_t k = 0; k <= count; ++k, p += 2) { // the data, then the checksum
                const std::uint8_t hi = digit(p[0]), lo = digit(p[1]);
                bad |= hi | lo;
                const auto b = static_cast<std::uint8_t>((hi << 4U) | lo);
                sum += b;
                if (k < count)
                    r.data[k] = b;
            }
            if (bad < 0x10) {
                if ((sum & 0xFFU) != 0)
                    return fail(kHexChecksum, "the checksum does not match the record");
                r.count = count;
                r.address = static_cast<std::uint16_t>((head[1] << 8U) | head[2]);
                r.type = head[3];
                if (r.type > kRecordStartLinear)
                    return fail(kHexMalformed,
                                "record type " + hexPad(r.type, 2) + " is not an Intel HEX type (00 to 05)");
                if ((r.type == kRecordExtendedSegment || r.type == kRecordExtendedLinear) && r.count != 2)
                    return fail(kHexMalformed,
                                "an extended address record (type " + hexPad(r.type, 2)
                                    + ") must hold 2 data bytes, this one holds " + std::to_string(r.count));
                return true;
            }
        }
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digit(digits[i]) == 0xFF) {
            const auto c = static_cast<unsigned char>(digits[i]);
            std::string shown
                = (c >= 0x20 && c < 0x7F) ? std::string("'") + digits[i] + "'" : "the character 0x" + hexPad(c, 2);
            return fail(kHexMalformed, shown + " at column " + std::to_string(i + 2) + " is not a hexadecimal digit");
        }
    }
    if (digits.size() < 10)
        return fail(kHexMalformed,
                    "the record is too short (" + std::to_string(digits.size()) + " digits, at least 10 needed)");
    const std::uint8_t count = pairAt(digits.data());
    const std::size_t expected = 10 + 2 * std::size_t{count};
    return fail(kHexMalformed,
                "the byte count says " + std::to_string(count) + " data bytes, so the record needs "
                    + std::to_string(expected) + " digits after ':', but it has " + std::to_string(digits.size()));
}

constexpr std::size_t kRowLineSize = 55;

// The two upper-case hexadecimal digits of every byte value.
constexpr std::array<std::array<char, 2>, 256> kBytePairs = [] {
    std::array<std::array<char, 2>, 256> t{};
    for (std::size_t b = 0; b < 256; ++b)
        t[b] = {kUpperHexDigits[b >> 4U], kUpperHexDigits[b & 0xFU]};
    return t;
}();

// One row line, kRowLineSize characters, into line.
void formatRowLine(char* line, std::uint32_t address, const std::array<std::uint8_t, 16>& bytes)
{
    for (int i = 5; i >= 0; --i) {
        line[i] = kUpperHexDigits[address & 0xFU];
        address >>= 4U;
    }
    line[6] = ' ';
    char* p = line + 7;
    for (std::uint8_t b : bytes) {
        std::memcpy(p, kBytePairs[b].data(), 2);
        p[2] = ' ';
        p += 3;
    }
}

// Collects the bytes of one data record row by row and hands each
// finished row to the work file of its memory space.
class RowWriter {
public:
    RowWriter(WorkFileTexts& out, bool progmemText) : out_(out), progmemText_(progmemText) { }

    // The count bytes of one data record from base + address (the offset
    // wrapping within 64 KiB after a type 02 record).
    void putRecord(std::uint32_t base, std::uint16_t address, bool segmented, const std::uint8_t* data,
                   std::uint32_t count)
    {
        std::uint32_t k = 0;
        while (k < count) {
            const std::uint32_t offset = segmented ? ((address + k) & 0xFFFFU) : address + k;
            const std::uint32_t a = base + offset;
            const std::uint32_t row = a & ~std::uint32_t{0xF};
            if (!open_ || row != row_) {
                flush();
                open_ = true;
                row_ = row;
                bytes_.fill(0xFF);
                mask_ = 0;
            }
            std::uint32_t n = std::min(count - k, 16 - (a & 0xFU));
            if (segmented)
                n = std::min(n, 0x10000U - offset);
            const std::uint32_t at = a & 0xFU;
            std::copy_n(data + k, n, bytes_.begin() + at);
            mask_ = static_cast<std::uint16_t>(mask_ | (((1U << n) - 1U) << at));
            k += n;
        }
        flush();
    }

    void flush()
    {
        if (!open_)
            return;
        open_ = false;
        std::string* file = nullptr;
        std::uint32_t shown = row_;
        switch (row_ >> 16U) {
        case 0x20: file = &out_.userid; break;
        case 0x30: file = &out_.config; break;
        case 0xF0:
            file = &out_.eedata;
            shown = row_ & 0xFFFFU;
            break;
        default:
            if ((row_ >> 16U) < 0x20) {
                out_.programRows.push_back(ProgramRow{row_, bytes_, mask_});
                if (progmemText_)
                    file = &out_.progmem;
            }
            break;
        }
        if (file == nullptr)
            return;
        char line[kRowLineSize + 2];
        formatRowLine(line, shown, bytes_);
        line[kRowLineSize] = '\r';
        line[kRowLineSize + 1] = '\n';
        file->append(line, sizeof line);
    }

private:
    WorkFileTexts& out_;
    bool progmemText_;
    bool open_ = false;
    std::uint32_t row_ = 0;
    std::array<std::uint8_t, 16> bytes_{};
    std::uint16_t mask_ = 0;
};

// The check, and with a writer the split as well, in one walk over the
// text: every line up to the end-of-file record is checked, and each data
// record's bytes go to their rows as soon as the record checked out.
HexCheckResult scan(std::string_view text, RowWriter* writer)
{
    HexCheckResult result;
    text = vantrel::text::untilEndOfFileMark(text);
    if (text.empty()) {
        result.code = kHexEmpty;
        result.description = "the file is empty";
        return result;
    }
    std::uint32_t base = 0; // from the last type 02 or 04 record
    bool segmented = false; // type 02: offsets wrap within 64 KiB
    Record r;
    Lines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        const std::string_view t = trimBlanks(line);
        if (!t.empty()) {
            if (t.front() != ':') {
                result.code = kHexBadLine;
                result.line = lines.number();
                result.description = lineText(lines.number()) + "the line is not an Intel HEX record";
                return result;
            }
            if (!parseRecord(t, lines.number(), r, result))
                return result;
            if (r.type == kRecordEndOfFile)
                return result;
            if (writer != nullptr) {
                if (r.type == kRecordExtendedLinear) {
                    base = static_cast<std::uint32_t>((r.data[0] << 8U) | r.data[1]) << 16U;
                    segmented = false;
                } else if (r.type == kRecordExtendedSegment) {
                    base = static_cast<std::uint32_t>((r.data[0] << 8U) | r.data[1]) << 4U;
                    segmented = true;
                } else if (r.type == kRecordData) {
                    writer->putRecord(base, r.address, segmented, r.data.data(), r.count);
                }
            }
        }
        if (lines.atEnd())
            break;
    }
    result.code = kHexNoEnd;
    result.line = lines.number();
    result.description = "the file ends at line " + std::to_string(lines.number()) + " without an end-of-file record";
    return result;
}

void reserveFor(WorkFileTexts& out, std::size_t textSize, bool progmemText)
{
    // A 16-byte record takes 45 characters of HEX text and gives one or two
    // rows of 57: reserve for the usual case to avoid regrowing large files.
    if (progmemText)
        out.progmem.reserve(textSize + textSize / 2);
    out.programRows.reserve(textSize / 40);
}

} // namespace

HexCheckResult checkHexText(std::string_view text) { return scan(text, nullptr); }

HexCheckResult checkAndSplitHexText(std::string_view text, WorkFileTexts& out, bool progmemText)
{
    out = WorkFileTexts{};
    reserveFor(out, text.size(), progmemText);
    RowWriter writer(out, progmemText);
    HexCheckResult result = scan(text, &writer);
    if (result.code != kHexValid)
        out = WorkFileTexts{};
    return result;
}

void appendRowLine(std::string& out, std::uint32_t address, const std::array<std::uint8_t, 16>& bytes)
{
    char line[kRowLineSize];
    formatRowLine(line, address, bytes);
    out.append(line, sizeof line);
}

void appendProgramRows(std::string& out, std::span<const ProgramRow> rows)
{
    const std::size_t at = out.size();
    out.resize(at + rows.size() * (kRowLineSize + 2));
    char* p = out.data() + at;
    for (const ProgramRow& r : rows) {
        formatRowLine(p, r.address, r.bytes);
        p[kRowLineSize] = '\r';
        p[kRowLineSize + 1] = '\n';
        p += kRowLineSize + 2;
    }
}

WorkFileTexts splitHexText(std::string_view checkedText)
{
    WorkFileTexts out;
    (void)checkAndSplitHexText(checkedText, out);
    return out;
}

} // namespace flashwright
