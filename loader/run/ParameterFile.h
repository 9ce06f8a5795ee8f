#pragma once

// The loader's parameter file: Flashwright.INI in the program folder or, for
// an installed copy, in its installed data folder, in the profile format
// (platform/profile). Every read opens the file anew.
// Values are read whole. The numbers that the run depends on are read
// through number(), which names the file, the line, the section and the
// key when a value is missing or out of its range.

#include "platform/profile/ProfileFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace flashwright {

// The program's title, and so the parameter file's base name.
inline constexpr const char* kIniBaseName = "Flashwright";

class ParameterFile {
public:
    // The file baseName + ".INI" in folder.
    explicit ParameterFile(const std::filesystem::path& folder, std::string baseName = kIniBaseName);

    // The file baseName + ".INI" in the first of folders that holds one
    // (anything of that name: a folder or a file that cannot be read is
    // then reported, not passed over); the first folder's when none does.
    // Empty folders are skipped.
    [[nodiscard]] static ParameterFile inFolders(const std::vector<std::filesystem::path>& folders,
                                                 std::string baseName = kIniBaseName);

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] const std::string& baseName() const { return baseName_; }

    // Every place the file was looked for, in order.
    [[nodiscard]] const std::vector<std::filesystem::path>& searched() const { return searched_; }

    // True when the file cannot be read, for whatever reason.
    [[nodiscard]] bool iniFileMissing() const { return whyUnreadable().has_value(); }

    // Nothing when the file can be read. Otherwise why not: an empty text
    // when there is no such file, else the reason, naming the path (a
    // folder, a device, no permission, ...).
    [[nodiscard]] std::optional<std::string> whyUnreadable() const;

    // The value of key in section, whole; empty when the file, the section
    // or the key is absent, or the value is empty.
    [[nodiscard]] std::string getIniValue(std::string_view section, std::string_view key) const;

    // The value and its line, when the key is there.
    [[nodiscard]] std::optional<vantrel::platform::ProfileValue> entry(std::string_view section,
                                                                       std::string_view key) const;

    enum class Base { Decimal, Hexadecimal };
    // A number within lo..hi, or the message that says why the key cannot
    // be used: "<path>, line 12: key CMDLEN of section [VANTREL] is "abc",
    // not a number from 0 to 51", or "... has no key CMDLEN".
    [[nodiscard]] std::variant<std::int64_t, std::string> number(std::string_view section, std::string_view key,
                                                                 Base base, std::int64_t lo, std::int64_t hi) const;

private:
    ParameterFile(std::vector<std::filesystem::path> searched, std::string baseName);

    std::filesystem::path path_;
    std::string baseName_;
    std::vector<std::filesystem::path> searched_;
};

} // namespace flashwright
