#pragma once

// The configuration files on disk: what tells one state of a file from
// another, reading a file whole, and replacing it in one step.

#include "core/config/ConfigError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

class QSaveFile;

namespace vantrel::core::config {

// What tells one state of a file from another without reading it: which
// file it is (device and inode: a file replaced by a rename is another
// one), its size, and the times of its last change of contents and of
// status, in nanoseconds since the epoch. The status time moves at every
// write, rename and change of times, and no program can set it back.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t statusChangedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The system's wall clock in nanoseconds since the epoch: the clock that
// file systems stamp files with, to compare with FileIdentity's times.
[[nodiscard]] std::int64_t wallClockNs();

// The identity of the file at path as it is now; nothing when it cannot
// be opened. The file is opened (not only looked up) so that a network
// file system asks the server rather than answering from its cache.
[[nodiscard]] std::optional<FileIdentity> fileIdentity(const QString& path);

// The identity of the file open on the system handle handle; nothing when
// the system cannot tell it.
[[nodiscard]] std::optional<FileIdentity> fileIdentityOf(int handle);

// What a program tried to do with a file when the system refused it.
enum class FileAction { Read, Write, Delete };

// The reason, in this program's own words, why the system refused action
// with the error code systemError (errno): the system's own text is in
// the system's language, not the window's. A code without a text of its
// own gives its number; 0 gives the generic text of the action.
[[nodiscard]] services::Message fileProblem(int systemError, FileAction action);

// The whole contents of the file at path. The error names the file and
// the problem. identity, when given, receives the
// identity of the file that was opened, taken before its bytes were read.
[[nodiscard]] std::variant<QByteArray, ConfigError> readFileBytes(const QString& path,
                                                                  FileIdentity* identity = nullptr);

// The step that puts new contents in place of a file.
class FileWriter {
public:
    virtual ~FileWriter() = default;

    // Replaces the file at path by data, all or nothing. Returns an empty
    // message on success, else the problem; on failure the file at path
    // keeps its previous contents.
    [[nodiscard]] virtual services::Message replaceFile(const QString& path, const QByteArray& data) = 0;
};

// Writes a temporary file in the same folder, flushes it to disk, then
// renames it over the old file (QSaveFile). A failed write reports the
// system's reason (fileProblem: "The disk is full.").
class AtomicFileWriter : public FileWriter {
public:
    [[nodiscard]] services::Message replaceFile(const QString& path, const QByteArray& data) override;

protected:
    // Writes data into the temporary file; true when all of it was written.
    // A write that takes only part of the data is followed by one for the
    // rest, so that the write that fails says why. A test overrides it to
    // fail half-way, as a full disk does.
    [[nodiscard]] virtual bool writeData(QSaveFile& file, const QByteArray& data);
};

} // namespace vantrel::core::config
