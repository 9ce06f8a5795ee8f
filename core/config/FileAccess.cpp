/*
 * Reads a file whole, tells one state of it from another, and replaces it through a temporary file
 * that is renamed into place. Failures come back as values: readFileBytes wraps the problem with
 * the path in a Load error, while replaceFile returns the bare message, empty on success. Both
 * take the reason from errno, which they clear before each step and turn into words with
 * fileProblem. The identity is taken from an open handle, so it belongs to the very file whose
 * bytes are read.
 */
#include "core/config/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

namespace vantrel::core::config {

using services::Message;

namespace {

ConfigError loadError(const QString& path, Message problem)
{
    return ConfigError{ConfigError::Step::Load, path, std::move(problem)};
}

} // namespace

Message fileProblem(int systemError, FileAction action)
{
    const auto byAction = [action](const char* read, const char* write, const char* remove) {
        return Message(QString::fromUtf8(action == FileAction::Read        ? read
                                             : action == FileAction::Write ? write
                                                                           : remove));
    };
    switch (systemError) {
    // Reached from readFileBytes when a step failed without setting errno; the write path keeps 0
    // away from here, since failureOf uses its own fallback text for it.
    case 0: return byAction("The file cannot be read.", "The file cannot be written.", "The file cannot be deleted.");
    case ENOENT:
    case ENOTDIR:
        return byAction("The file does not exist.", "The folder of the file does not exist.",
                        "The file does not exist.");
    case EACCES:
    case EPERM:
        return byAction("This user may not read the file.",
                        "This user may not write the file, or may not create files in its folder.",
                        "This user may not delete files in the folder that holds it.");
    case EISDIR: return Message(QStringLiteral("This is a folder, not a file."));
    case EROFS: return Message(QStringLiteral("The disk that holds the file is read-only."));
    case ENOSPC: return Message(QStringLiteral("The disk is full."));
    case EDQUOT: return Message(QStringLiteral("This user's disk quota is used up."));
    case EFBIG: return Message(QStringLiteral("The file would grow beyond the largest size that the system allows."));
    case EIO: return Message(QStringLiteral("The disk reported an error."));
    case EBUSY:
    case ETXTBSY: return Message(QStringLiteral("Another program is using the file."));
    case ENAMETOOLONG: return Message(QStringLiteral("The name of the file or of its folder is too long."));
    case ELOOP: return Message(QStringLiteral("The path of the file holds a loop of symbolic links."));
    case EMFILE:
    case ENFILE: return Message(QStringLiteral("The system has too many files open."));
    case ENOMEM: return Message(QStringLiteral("There is not enough memory."));
    default: return Message(QStringLiteral("The system refused it (error %1).")).arg(systemError);
    }
}

std::optional<FileIdentity> fileIdentityOf(int handle)
{
    struct stat status { };
    // A QFile that has no system handle gives -1, which ends here as no identity.
    if (handle < 0 || ::fstat(handle, &status) != 0) {
        return std::nullopt;
    }
    const auto ns = [](const timespec& t) {
        // The seconds are widened to 64 bits before the multiplication, so that it cannot overflow
        // a narrower time type: 2 s and 5 ns give 2000000005.
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
    };
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::int64_t>(status.st_size), ns(status.st_mtim), ns(status.st_ctim)};
}

std::int64_t wallClockNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(now.tv_nsec);
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return fileIdentityOf(file.handle());
}

std::variant<QByteArray, ConfigError> readFileBytes(const QString& path, FileIdentity* identity)
{
    // errno is read at once after the call that failed: it holds the
    // system's reason, which Qt gives only as a text in the system's language.
    QFile file(path);
    // A call that succeeds need not reset errno, so without this a code left by earlier work could
    // be reported as the reason.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        // Kept before exists() and isDir(), whose own system calls may overwrite errno.
        const int error = errno;
        if (!file.exists()) {
            return loadError(path, fileProblem(ENOENT, FileAction::Read));
        }
        // A folder is named as such whatever code the failed open left behind.
        return loadError(path, fileProblem(QFileInfo(path).isDir() ? EISDIR : error, FileAction::Read));
    }
    if (identity != nullptr) {
        // Taken before the bytes: if the file is written to during the read, the caller holds the
        // older identity, and a later comparison shows the change.
        const auto taken = fileIdentityOf(file.handle());
        if (!taken) {
            return loadError(path, Message(QStringLiteral("The file's status cannot be read.")));
        }
        *identity = *taken;
    }
    errno = 0;
    QByteArray bytes = file.readAll();
    // readAll() also returns an empty or shortened array when it fails, so only error() tells a
    // failure from a file that is really empty.
    if (file.error() != QFileDevice::NoError) {
        return loadError(path, fileProblem(errno, FileAction::Read));
    }
    return bytes;
}

namespace {

// The system's reason (errno, read at once after the call that failed) for
// the last failure of file, or fallback when there is none.
Message failureOf(int systemError, const char* fallback)
{
    return systemError != 0 ? fileProblem(systemError, FileAction::Write) : Message(QString::fromUtf8(fallback));
}

} // namespace

Message AtomicFileWriter::replaceFile(const QString& path, const QByteArray& data)
{
    // Until commit() succeeds the file at path is untouched; on every earlier return the
    // destructor discards the temporary file.
    QSaveFile file(path);
    // A file that this user may not write is refused by Qt before any
    // system call, so errno would tell nothing.
    if (const QFileInfo existing(path); existing.exists() && !existing.isWritable()) {
        return fileProblem(EACCES, FileAction::Write);
    }
    // Unbuffered: every write goes to the system at once, so that a write
    // that fails reports the system's reason rather than a later flush.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return failureOf(errno, "A temporary file cannot be created beside it.");
    }
    errno = 0;
    if (!writeData(file, data)) {
        // The message is built before cancelWriting(), so that nothing done there can change errno
        // first.
        Message problem = failureOf(errno, "The data could not be written.");
        file.cancelWriting();
        return problem;
    }
    errno = 0;
    // Unwritten data and the rename can still fail here, so success is known only after this call.
    if (!file.commit()) {
        return failureOf(errno, "The new contents could not be put in place of the old.");
    }
    return {};
}

bool AtomicFileWriter::writeData(QSaveFile& file, const QByteArray& data)
{
    qsizetype written = 0;
    // If 4 of 10 bytes are taken, the next write starts at offset 4 with the remaining 6. Empty
    // data skips the loop and counts as written, which leaves an empty file after the commit.
    while (written < data.size()) {
        const qint64 count = file.write(data.constData() + written, data.size() - written);
        // A count of 0 is a failure too, since a write that makes no progress would repeat
        // forever.
        if (count <= 0) {
            return false;
        }
        written += static_cast<qsizetype>(count);
    }
    return true;
}

} // namespace vantrel::core::config
