#pragma once

// The profile (INI) file reader: what the firmware loader needs of a
// parameter file, read as the platform's profile service reads it. A line
// "[name]" opens a section, the name running to the last "]" of the line
// ("[U]]" is the section "U]"); a line that starts with "[" and holds no
// "]" opens none, so the keys after it stay in the section before. A line
// "key = value" gives a key; section and key names are compared without
// regard to case (ASCII), the value is everything after the first "=" with
// its blanks and tabs around it removed, and without the quotes when it is
// written in one pair of matching double or single quotes ("9" and '9' are
// 9); it ends at its first NUL byte. Lines starting with ";" are comments;
// lines that are neither a section nor a key, and keys before the first
// section, are ignored. Values are read whole, whatever their length.
//
// Lines end at LF, CR LF or a lone CR; a file in UTF-16 with its
// byte-order mark is read as UTF-8, a UTF-8 byte-order mark is passed
// over, and the text ends at a Ctrl-Z (the old end-of-file mark).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {

// A key's value and the 1-based line that gave it, for messages.
struct ProfileValue {
    std::string value;
    std::size_t line = 0;
};

class ProfileFile {
public:
    // Reads the text of a profile file; never fails (what cannot be read as
    // a section or a key is ignored).
    [[nodiscard]] static ProfileFile parse(std::string_view text);

    // The value of key in section: the first such key, in the first
    // section of that name that holds it. Nothing when absent.
    [[nodiscard]] std::optional<ProfileValue> find(std::string_view section, std::string_view key) const;

    [[nodiscard]] bool hasSection(std::string_view section) const;

private:
    struct Entry {
        std::string key;
        ProfileValue value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections_;
};

// The largest parameter file that is read (a real one is a few KiB).
inline constexpr std::size_t kMaxProfileFileSize = std::size_t{4} << 20U;

struct ProfileLoad {
    std::optional<ProfileFile> file; // nothing when the file cannot be read
    std::string error;               // why, naming the file
};

// Reads and parses the file at path: a regular file only. A folder, a
// device, a file that cannot be read or one larger than
// kMaxProfileFileSize gives no file and an error that names the path.
[[nodiscard]] ProfileLoad loadProfileFile(const std::filesystem::path& path);

// The value of key in section of the file at path, read anew; defaultValue
// when the file cannot be read or the key is absent.
[[nodiscard]] std::string readProfileString(const std::filesystem::path& path, std::string_view section,
                                            std::string_view key, std::string_view defaultValue = {});

// ASCII comparison without regard to case.
[[nodiscard]] bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace vantrel::platform
