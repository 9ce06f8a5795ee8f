#pragma once

// Per-device state files under the state folder: DIR/<unique id>/<name>
// (eeprom.bin, device.json, and whatever the boot loader adds, such as
// flash.bin or config.bin). Each file is rewritten whole through a
// temporary file and a rename, so another process, or the simulator after
// a restart, only ever sees a complete file.
//
// A store made with an empty folder keeps nothing (unit tests).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sim {

class StateStore {
public:
    StateStore() = default;
    explicit StateStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    [[nodiscard]] bool enabled() const { return !folder_.empty(); }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    [[nodiscard]] std::filesystem::path deviceFolder(std::int32_t uniqueId) const;

    // The file's bytes; nullopt when it does not exist (error stays empty)
    // or cannot be read (error says why).
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> load(std::int32_t uniqueId, std::string_view name,
                                                                std::string& error) const;

    // Replaces the file atomically; false with error set on failure. Does
    // nothing and succeeds when the store is disabled.
    [[nodiscard]] bool save(std::int32_t uniqueId, std::string_view name, std::span<const std::uint8_t> bytes,
                            std::string& error) const;

private:
    std::filesystem::path folder_;
};

// Writes bytes to path through a temporary file in the same folder and a
// rename; false with error set on failure (the old file is then intact).
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                       std::string& error);

} // namespace vantrel::sim
