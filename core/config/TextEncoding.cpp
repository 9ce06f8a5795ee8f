#include "core/config/TextEncoding.h"

#include <QList>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace vantrel::core::config {

namespace {

// Windows-1252 differs from Latin-1 in 0x80..0x9F only. The five bytes that
// the code page leaves undefined keep their Latin-1 meaning (the C1
// controls), as Windows itself maps them, so that they survive a round trip.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Length of the well-formed UTF-8 sequence at data[i], or 0.
std::size_t utf8SequenceLength(std::string_view data, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(data[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > data.size()) {
        return 0;
    }
    char32_t cp = b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}

char32_t decodeUtf8At(std::string_view data, std::size_t i, std::size_t length)
{
    const auto b0 = static_cast<unsigned char>(data[i]);
    if (length == 1) {
        return b0;
    }
    char32_t cp = b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(data[i + k]) & 0x3F);
    }
    return cp;
}

std::optional<unsigned char> encodeByte(char32_t cp, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Ascii:
        if (cp < 0x80) {
            return static_cast<unsigned char>(cp);
        }
        return std::nullopt;
    case TextEncoding::Latin1:
        if (cp < 0x100) {
            return static_cast<unsigned char>(cp);
        }
        return std::nullopt;
    case TextEncoding::Windows1252:
        if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
            return static_cast<unsigned char>(cp);
        }
        for (std::size_t k = 0; k < kWindows1252High.size(); ++k) {
            if (kWindows1252High[k] == cp) {
                return static_cast<unsigned char>(0x80 + k);
            }
        }
        return std::nullopt;
    case TextEncoding::Utf8:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<TextEncoding> encodingFromName(std::string_view name)
{
    const std::string n = lowerAscii(name);
    if (n == "utf-8" || n == "utf8") {
        return TextEncoding::Utf8;
    }
    if (n == "iso-8859-1" || n == "iso8859-1" || n == "iso_8859-1" || n == "latin1" || n == "latin-1"
        || n == "l1") {
        return TextEncoding::Latin1;
    }
    if (n == "windows-1252" || n == "cp1252") {
        return TextEncoding::Windows1252;
    }
    if (n == "us-ascii" || n == "ascii") {
        return TextEncoding::Ascii;
    }
    return std::nullopt;
}

std::string declaredEncodingName(std::string_view data)
{
    if (data.substr(0, 3) == "\xEF\xBB\xBF") {
        data.remove_prefix(3);
    }
    if (data.substr(0, 5) != "<?xml") {
        return {};
    }
    const std::size_t end = data.find("?>");
    const std::string_view decl = data.substr(0, end == std::string_view::npos ? data.size() : end);
    const std::size_t key = decl.find("encoding");
    if (key == std::string_view::npos) {
        return {};
    }
    std::size_t i = key + 8;
    while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) {
        ++i;
    }
    if (i >= decl.size() || decl[i] != '=') {
        return {};
    }
    ++i;
    while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) {
        ++i;
    }
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) {
        return {};
    }
    const char quote = decl[i++];
    const std::size_t close = decl.find(quote, i);
    if (close == std::string_view::npos) {
        return {};
    }
    return std::string(decl.substr(i, close - i));
}

std::size_t firstInvalidUtf8(std::string_view data)
{
    std::size_t i = 0;
    while (i < data.size()) {
        // Plain ASCII runs are the common case: eight bytes at a time.
        if (i + 8 <= data.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, data.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(data[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(data, i);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

std::string eightBitToUtf8(std::string_view data, TextEncoding encoding)
{
    std::string out;
    out.reserve(data.size() + data.size() / 8);
    for (const char c : data) {
        const auto b = static_cast<unsigned char>(c);
        char32_t cp = b;
        if (encoding == TextEncoding::Windows1252 && b >= 0x80 && b < 0xA0) {
            cp = kWindows1252High[b - 0x80U];
        }
        appendUtf8(out, cp);
    }
    return out;
}

QByteArray utf8ToEncoding(std::string_view utf8, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) {
        return QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    QByteArray out;
    out.reserve(static_cast<qsizetype>(utf8.size()));
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = utf8SequenceLength(utf8, i);
        if (length == 0) {
            length = 1; // not produced by the program; passed on as a byte
            out.append(utf8[i]);
            i += length;
            continue;
        }
        const char32_t cp = decodeUtf8At(utf8, i, length);
        if (const auto byte = encodeByte(cp, encoding)) {
            out.append(static_cast<char>(*byte));
        } else {
            out.append("&#x");
            out.append(QByteArray::number(static_cast<quint32>(cp), 16).toUpper());
            out.append(';');
        }
        i += length;
    }
    return out;
}

QByteArray textToEightBit(const QString& text, TextEncoding encoding, char replacement)
{
    QByteArray out;
    out.reserve(text.size());
    for (const auto cp : text.toUcs4()) {
        const auto byte = encoding == TextEncoding::Utf8 ? std::nullopt : encodeByte(cp, encoding);
        out.append(byte ? static_cast<char>(*byte) : replacement);
    }
    return out;
}

} // namespace vantrel::core::config
