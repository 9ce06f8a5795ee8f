#include "platform/profile/ProfileFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vantrel::platform {
namespace {

std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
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

ProfileFile ProfileFile::parse(std::string_view text)
{
    ProfileFile out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") // a UTF-8 byte-order mark
        text.remove_prefix(3);
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            out.sections_.push_back(
                {std::string(trim(line.substr(1, close == std::string_view::npos ? close : close - 1))), {}});
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || out.sections_.empty())
            continue;
        out.sections_.back().entries.push_back(
            {std::string(trim(line.substr(0, eq))), {std::string(trim(line.substr(eq + 1))), lineNumber}});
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
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = path.string() + ": " + std::strerror(errno != 0 ? errno : ENOENT);
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        out.error = path.string() + ": " + std::strerror(errno != 0 ? errno : EIO);
        return out;
    }
    out.file = ProfileFile::parse(text.str());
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
