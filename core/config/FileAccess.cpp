#include "core/config/FileAccess.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

#include <ctime>

namespace vantrel::core::config {

namespace {

ConfigError loadError(const QString& path, const QString& problem)
{
    return ConfigError{ConfigError::Step::Load, path, problem};
}

} // namespace

std::optional<FileIdentity> fileIdentityOf(int handle)
{
    struct stat status { };
    if (handle < 0 || ::fstat(handle, &status) != 0) {
        return std::nullopt;
    }
    const auto ns = [](const timespec& t) {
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) {
            return loadError(path, QStringLiteral("The file does not exist."));
        }
        return loadError(path, file.errorString());
    }
    if (identity != nullptr) {
        const auto taken = fileIdentityOf(file.handle());
        if (!taken) {
            return loadError(path, QStringLiteral("The file's status cannot be read."));
        }
        *identity = *taken;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return loadError(path, file.errorString());
    }
    return bytes;
}

namespace {

// The system's reason for the last failure of file, or fallback when the
// file records none (Qt would say "Unknown error").
QString failureOf(const QFileDevice& file, const QString& fallback)
{
    return file.error() == QFileDevice::NoError ? fallback : file.errorString();
}

} // namespace

QString AtomicFileWriter::replaceFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // Unbuffered: every write goes to the system at once, so that a write
    // that fails reports the system's reason rather than a later flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return failureOf(file, QStringLiteral("A temporary file cannot be created beside it."));
    }
    if (!writeData(file, data)) {
        QString problem = failureOf(file, QStringLiteral("The data could not be written."));
        file.cancelWriting();
        return problem;
    }
    if (!file.commit()) {
        return failureOf(file, QStringLiteral("The new contents could not be put in place of the old."));
    }
    return {};
}

bool AtomicFileWriter::writeData(QSaveFile& file, const QByteArray& data)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const qint64 count = file.write(data.constData() + written, data.size() - written);
        if (count <= 0) {
            return false;
        }
        written += static_cast<qsizetype>(count);
    }
    return true;
}

} // namespace vantrel::core::config
