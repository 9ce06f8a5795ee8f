#pragma once

// Reads a text file whole, and only a regular file: a folder, a device
// (/dev/zero), a FIFO or a socket is refused before anything is read from
// it, so a path given by a user can never make the reader block or read
// without end. A file larger than the caller's limit is refused too.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vantrel::text {

enum class TextFileStatus {
    Read,       // text holds the whole file
    CannotOpen, // it does not exist or cannot be opened (permission, ...)
    NotAFile,   // a folder, a device, a FIFO or a socket
    TooLarge,   // more than the limit
    ReadFailed, // opened, but a read failed
};

struct TextFileResult {
    TextFileStatus status = TextFileStatus::Read;
    std::string text;
    std::string error; // why, naming the path; empty when read

    [[nodiscard]] bool ok() const { return status == TextFileStatus::Read; }
};

// The bytes of the regular file at path, at most maxSize of them.
[[nodiscard]] TextFileResult readTextFile(const std::filesystem::path& path, std::size_t maxSize);

} // namespace vantrel::text
