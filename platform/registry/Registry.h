#pragma once

// The system settings store that the About box reads to find the system
// information tool: keys under a root, each holding named text values.
// This system has no such store of its own, so the program reads a
// settings file of ours in INI form (FileRegistry), one section per key:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH = /usr/bin/hardinfo
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools Location]
//   MSINFO = /opt/sysinfo
//
// A section is the root's name, a backslash and the key's name; a line
// "name = value" is one value. Key and value names are compared without
// regard to case (ASCII), as the system store does; the value is the text
// after the first "=" with the blanks around it removed; lines starting
// with ";" are comments; the first section of a name that holds the value
// gives it. Every value is a text: it is handed out as the store hands out
// a text value, its UTF-8 bytes followed by a terminating null character.
//
// The file is read anew at every query and only ever read, never written:
// keys are opened for reading alone. Which file: the one that
// VANTREL_REGISTRY names; else $XDG_CONFIG_HOME/vantrel/registry.ini (or
// ~/.config/vantrel/registry.ini) when it exists, else
// /etc/vantrel/registry.ini. A file that is absent or cannot be read holds
// no keys.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {

enum class RegistryRoot { LocalMachine };

// "HKEY_LOCAL_MACHINE".
[[nodiscard]] std::string_view registryRootName(RegistryRoot root);

class Registry {
public:
    virtual ~Registry() = default;

    // Opens keyName under root for reading and reads the data of its value
    // valueName into a buffer of capacity bytes: the bytes as stored (for a
    // text, its terminating null included), their count being the length
    // that the read reports. Nothing when the key or the value does not
    // exist, cannot be read, or its data does not fit in capacity bytes.
    [[nodiscard]] virtual std::optional<std::string> queryValue(RegistryRoot root, std::string_view keyName,
                                                                std::string_view valueName, std::size_t capacity)
        = 0;
};

// The settings file of ours described above.
class FileRegistry final : public Registry {
public:
    // Reads the first of candidates that exists, at every query.
    explicit FileRegistry(std::vector<std::filesystem::path> candidates);

    // The files of this run: VANTREL_REGISTRY alone when it is set, else
    // the user's file, then the machine's. environment returns a
    // variable's value or nullptr.
    [[nodiscard]] static FileRegistry fromEnvironment(const std::function<const char*(const char*)>& environment);
    // The same from this process's environment.
    [[nodiscard]] static FileRegistry fromEnvironment();

    [[nodiscard]] const std::vector<std::filesystem::path>& candidates() const { return candidates_; }

    [[nodiscard]] std::optional<std::string> queryValue(RegistryRoot root, std::string_view keyName,
                                                        std::string_view valueName, std::size_t capacity) override;

private:
    std::vector<std::filesystem::path> candidates_;
};

} // namespace vantrel::platform
