#include "platform/profile/ProfileFile.h"

#include "platform/text/TextFile.h"
#include "platform/text/TextHelpers.h"

namespace vantrel::platform {
namespace {

using text::kWhiteSpace;
using text::trim;

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0U | (cp >> 6U));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0U | (cp >> 12U));
        out += static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (cp >> 18U));
        out += static_cast<char>(0x80U | ((cp >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    }
}

// UTF-16 text (after its byte-order mark) as UTF-8; a unit that is not
// part of a valid character becomes U+FFFD, an odd last byte is dropped.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8U) | b : (b << 8U) | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10U) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
    return out;
}

// A value written in one pair of matching quotes is read without them.
std::string_view unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

ProfileFile ProfileFile::parse(std::string_view bytes)
{
    std::string decoded;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        decoded = utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        bytes = decoded;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    std::string_view text = text::untilEndOfFileMark(bytes);

    ProfileFile out;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // A line ends at LF, CR LF or a lone CR.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view raw = text.substr(0, end);
        if (end == std::string_view::npos)
            text = {};
        else
            text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
        ++lineNumber;
        const std::string_view line = trim(raw, kWhiteSpace);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // The name runs to the last "]" of the line ("[U]]" is the
            // section "U]"). Without one the line opens no section: it is
            // read as a key line, and the keys after it stay where they are.
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos) {
                out.sections_.push_back({std::string(trim(line.substr(1, close - 1), kWhiteSpace)), {}});
                continue;
            }
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || out.sections_.empty())
            continue;
        // A caller gets the value in a text buffer: it ends at its first NUL.
        const std::string_view value = unquote(trim(line.substr(eq + 1), kWhiteSpace));
        out.sections_.back().entries.push_back({std::string(trim(line.substr(0, eq), kWhiteSpace)),
                                                {std::string(value.substr(0, value.find('\0'))), lineNumber}});
    }
    return out;
}

std::optional<ProfileValue> ProfileFile::find(std::string_view section, std::string_view key) const
{
    for (const Section& s : sections_) {
        if (!equalsIgnoringCase(s.name, section))
            continue;
        for (const Entry& e : s.entries)
            if (equalsIgnoringCase(e.key, key))
                return e.value;
    }
    return std::nullopt;
}

bool ProfileFile::hasSection(std::string_view section) const
{
    for (const Section& s : sections_)
        if (equalsIgnoringCase(s.name, section))
            return true;
    return false;
}

ProfileLoad loadProfileFile(const std::filesystem::path& path)
{
    ProfileLoad out;
    text::TextFileResult file = text::readTextFile(path, kMaxProfileFileSize);
    if (!file.ok()) {
        out.error = std::move(file.error);
        return out;
    }
    out.file = ProfileFile::parse(file.text);
    return out;
}

std::string readProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    const ProfileLoad load = loadProfileFile(path);
    if (load.file)
        if (auto v = load.file->find(section, key))
            return v->value;
    return std::string(defaultValue);
}

} // namespace vantrel::platform
