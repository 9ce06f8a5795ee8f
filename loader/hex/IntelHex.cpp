#include "loader/hex/IntelHex.h"

#include "platform/text/TextHelpers.h"

#include <optional>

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

std::uint8_t digit(char c)
{
    return kDigitValue[static_cast<unsigned char>(c)];
}

// The byte written by the two digits at p (both known to be digits).
std::uint8_t pairAt(const char* p)
{
    return static_cast<std::uint8_t>((digit(p[0]) << 4U) | digit(p[1]));
}

// Walks the lines of a text. A line ends at CR, LF or CR LF; the line end
// is not part of the line.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    bool next(std::string_view& line)
    {
        if (pos_ >= text_.size())
            return false;
        const std::size_t start = pos_;
        std::size_t end = start;
        while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n')
            ++end;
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
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

// A line with its leading and trailing blanks and tabs removed.
std::string_view trimBlanks(std::string_view line)
{
    return vantrel::text::trim(line, vantrel::text::kBlanks);
}

// The fields of one record line (after trimming), pointing into the text.
struct Record {
    std::uint8_t count = 0;
    std::uint16_t address = 0;
    std::uint8_t type = 0;
    const char* data = nullptr;  // 2 x count digits
};

std::string lineText(std::size_t line)
{
    return "line " + std::to_string(line) + ": ";
}

// Decodes and checks one trimmed line that starts with ":". On a fault,
// fills result and returns nothing.
std::optional<Record> parseRecord(std::string_view rec, std::size_t line, HexCheckResult& result)
{
    auto fail = [&](std::int16_t code, std::string what) {
        result.code = code;
        result.line = line;
        result.description = lineText(line) + std::move(what);
        return std::nullopt;
    };
    const std::string_view digits = rec.substr(1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (digit(digits[i]) == 0xFF) {
            const auto c = static_cast<unsigned char>(digits[i]);
            std::string shown = (c >= 0x20 && c < 0x7F) ? std::string("'") + digits[i] + "'"
                                                       : "the character 0x" + hexPad(c, 2);
            return fail(kHexMalformed, shown + " at column " + std::to_string(i + 2) +
                                           " is not a hexadecimal digit");
        }
    }
    if (digits.size() < 10)
        return fail(kHexMalformed, "the record is too short (" + std::to_string(digits.size()) +
                                       " digits, at least 10 needed)");
    Record r;
    r.count = pairAt(digits.data());
    const std::size_t expected = 10 + 2 * std::size_t{r.count};
    if (digits.size() != expected)
        return fail(kHexMalformed, "the byte count says " + std::to_string(r.count) +
                                       " data bytes, so the record needs " + std::to_string(expected) +
                                       " digits after ':', but it has " + std::to_string(digits.size()));
    unsigned sum = 0;
    for (std::size_t i = 0; i < expected; i += 2)
        sum += pairAt(digits.data() + i);
    if ((sum & 0xFFU) != 0)
        return fail(kHexChecksum, "the checksum does not match the record");
    r.address = static_cast<std::uint16_t>((pairAt(digits.data() + 2) << 8U) | pairAt(digits.data() + 4));
    r.type = pairAt(digits.data() + 6);
    r.data = digits.data() + 8;
    if (r.type > kRecordStartLinear)
        return fail(kHexMalformed, "record type " + hexPad(r.type, 2) + " is not an Intel HEX type (00 to 05)");
    if ((r.type == kRecordExtendedSegment || r.type == kRecordExtendedLinear) && r.count != 2)
        return fail(kHexMalformed, "an extended address record (type " + hexPad(r.type, 2) +
                                       ") must hold 2 data bytes, this one holds " + std::to_string(r.count));
    return r;
}

} // namespace

HexCheckResult checkHexText(std::string_view text)
{
    HexCheckResult result;
    text = vantrel::text::untilEndOfFileMark(text);
    if (text.empty()) {
        result.code = kHexEmpty;
        result.description = "the file is empty";
        return result;
    }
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
            const auto rec = parseRecord(t, lines.number(), result);
            if (!rec)
                return result;
            if (rec->type == kRecordEndOfFile)
                return result;
        }
        if (lines.atEnd())
            break;
    }
    result.code = kHexNoEnd;
    result.line = lines.number();
    result.description = "the file ends at line " + std::to_string(lines.number()) +
                         " without an end-of-file record";
    return result;
}

void appendRowLine(std::string& out, std::uint32_t address, const std::array<std::uint8_t, 16>& bytes)
{
    char line[55];
    for (int i = 5; i >= 0; --i) {
        line[i] = kUpperHexDigits[address & 0xFU];
        address >>= 4U;
    }
    line[6] = ' ';
    char* p = line + 7;
    for (std::uint8_t b : bytes) {
        p[0] = kUpperHexDigits[b >> 4U];
        p[1] = kUpperHexDigits[b & 0xFU];
        p[2] = ' ';
        p += 3;
    }
    out.append(line, sizeof line);
}

namespace {

// Collects the bytes of one data record row by row and hands each
// finished row to the work file of its memory space.
class RowWriter {
public:
    explicit RowWriter(WorkFileTexts& out) : out_(out) {}

    void put(std::uint32_t address, std::uint8_t value)
    {
        const std::uint32_t row = address & ~std::uint32_t{0xF};
        if (!open_ || row != row_) {
            flush();
            open_ = true;
            row_ = row;
            bytes_.fill(0xFF);
            mask_ = 0;
        }
        bytes_[address & 0xFU] = value;
        mask_ = static_cast<std::uint16_t>(mask_ | (1U << (address & 0xFU)));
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
        case 0xF0: file = &out_.eedata; shown = row_ & 0xFFFFU; break;
        default:
            if ((row_ >> 16U) < 0x20) {
                file = &out_.progmem;
                out_.programRows.push_back(ProgramRow{row_, bytes_, mask_});
            }
            break;
        }
        if (file == nullptr)
            return;
        appendRowLine(*file, shown, bytes_);
        file->append("\r\n");
    }

private:
    WorkFileTexts& out_;
    bool open_ = false;
    std::uint32_t row_ = 0;
    std::array<std::uint8_t, 16> bytes_{};
    std::uint16_t mask_ = 0;
};

} // namespace

WorkFileTexts splitHexText(std::string_view checkedText)
{
    WorkFileTexts out;
    // About 45 characters of HEX text per data byte pair of lines; reserve
    // for the usual 16-byte records to avoid regrowing large files.
    out.progmem.reserve(checkedText.size() + checkedText.size() / 2);
    out.programRows.reserve(checkedText.size() / 40);
    checkedText = vantrel::text::untilEndOfFileMark(checkedText);
    RowWriter writer(out);
    std::uint32_t base = 0;        // from the last type 02 or 04 record
    bool segmented = false;        // type 02: offsets wrap within 64 KiB
    Lines lines(checkedText);
    std::string_view line;
    while (lines.next(line)) {
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t.front() != ':' || t.size() < 11)
            continue;
        const char* d = t.data() + 1;
        const std::uint8_t count = pairAt(d);
        if (t.size() != 11 + 2 * std::size_t{count})
            continue;
        const auto address = static_cast<std::uint16_t>((pairAt(d + 2) << 8U) | pairAt(d + 4));
        const std::uint8_t type = pairAt(d + 6);
        const char* data = d + 8;
        if (type == kRecordEndOfFile)
            break;
        if (type == kRecordExtendedLinear && count == 2) {
            base = static_cast<std::uint32_t>((pairAt(data) << 8U) | pairAt(data + 2)) << 16U;
            segmented = false;
        } else if (type == kRecordExtendedSegment && count == 2) {
            base = static_cast<std::uint32_t>((pairAt(data) << 8U) | pairAt(data + 2)) << 4U;
            segmented = true;
        } else if (type == kRecordData) {
            for (std::uint32_t k = 0; k < count; ++k) {
                const std::uint32_t offset = segmented ? ((address + k) & 0xFFFFU) : address + k;
                writer.put(base + offset, pairAt(data + 2 * k));
            }
            writer.flush();
        }
    }
    return out;
}

} // namespace flashwright
