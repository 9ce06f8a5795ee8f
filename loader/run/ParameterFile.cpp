#include "loader/run/ParameterFile.h"

#include "loader/run/TextNumbers.h"
#include "platform/text/TextHelpers.h"

#include <system_error>
#include <utility>

namespace flashwright {
namespace {

std::string hexText(std::int64_t v) { return vantrel::text::hexPad(static_cast<std::uint64_t>(v), 1); }

} // namespace

ParameterFile::ParameterFile(std::filesystem::path folder, std::string baseName)
    : path_(std::move(folder) / (baseName + ".INI")), baseName_(std::move(baseName))
{
}

std::optional<std::string> ParameterFile::whyUnreadable() const
{
    const auto load = vantrel::platform::loadProfileFile(path_);
    if (load.file)
        return std::nullopt;
    std::error_code ec;
    const bool there = std::filesystem::exists(path_, ec) || std::filesystem::is_symlink(path_, ec);
    return there ? load.error : std::string();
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
