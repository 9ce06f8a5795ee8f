#include "loader/run/ParameterFile.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/TextNumbers.h"

#include <system_error>
#include <utility>

namespace flashwright {

using vantrel::text::hexadecimalValue;
using vantrel::text::numericInRange;

namespace {

std::string hexText(std::int64_t v) { return vantrel::text::hexPad(static_cast<std::uint64_t>(v), 1); }

// Something of that name is there (a broken link included).
bool isThere(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec) || std::filesystem::is_symlink(path, ec);
}

} // namespace

ParameterFile::ParameterFile(const std::filesystem::path& folder, std::string baseName)
    : ParameterFile(std::vector<std::filesystem::path>{folder / (baseName + ".INI")}, baseName)
{
}

ParameterFile::ParameterFile(std::vector<std::filesystem::path> searched, std::string baseName)
    : baseName_(std::move(baseName)), searched_(std::move(searched))
{
    path_ = searched_.front();
    for (const auto& candidate : searched_)
        if (isThere(candidate)) {
            path_ = candidate;
            break;
        }
}

ParameterFile ParameterFile::inFolders(const std::vector<std::filesystem::path>& folders, std::string baseName)
{
    std::vector<std::filesystem::path> searched;
    for (const auto& folder : folders)
        if (!folder.empty())
            searched.push_back(folder / (baseName + ".INI"));
    if (searched.empty())
        searched.emplace_back(baseName + ".INI");
    return {std::move(searched), std::move(baseName)};
}

std::optional<std::string> ParameterFile::whyUnreadable() const
{
    const auto load = vantrel::platform::loadProfileFile(path_);
    if (load.file)
        return std::nullopt;
    return isThere(path_) ? load.error : std::string();
}

std::optional<vantrel::platform::ProfileValue> ParameterFile::entry(std::string_view section,
                                                                    std::string_view key) const
{
    const auto load = vantrel::platform::loadProfileFile(path_);
    if (!load.file)
        return std::nullopt;
    return load.file->find(section, key);
}

std::string ParameterFile::getIniValue(std::string_view section, std::string_view key) const
{
    auto e = entry(section, key);
    return e ? std::move(e->value) : std::string();
}

std::variant<std::int64_t, std::string> ParameterFile::number(std::string_view section, std::string_view key, Base base,
                                                              std::int64_t lo, std::int64_t hi) const
{
    const std::string where = " of section [" + std::string(section) + "]";
    const auto e = entry(section, key);
    if (!e || e->value.empty())
        return path_.string() + ": section [" + std::string(section) + "] has no value for key " + std::string(key);
    std::optional<std::int64_t> v;
    if (base == Base::Decimal)
        v = numericInRange(e->value, lo, hi);
    else if (const auto h = hexadecimalValue(e->value); h && *h >= lo && *h <= hi)
        v = *h;
    if (v)
        return *v;
    const std::string range = base == Base::Decimal
        ? "a number from " + std::to_string(lo) + " to " + std::to_string(hi)
        : "a hexadecimal number from " + hexText(lo) + " to " + hexText(hi);
    return path_.string() + ", line " + std::to_string(e->line) + ": key " + std::string(key) + where + " is \""
        + e->value + "\", not " + range;
}

} // namespace flashwright
