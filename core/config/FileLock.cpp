#include "core/config/FileLock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vantrel::core::config {

namespace {

// The pauses between two tries grow from 1 ms to this: a change holds the
// lock for a few milliseconds, so a short first pause usually suffices.
constexpr std::chrono::milliseconds kLongestPause{50};

QString holderOf(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) {
        return QStringLiteral("a program that has not said which");
    }
    QString holder = application.isEmpty() ? QStringLiteral("process %1").arg(pid)
                                           : QStringLiteral("%1, process %2").arg(application).arg(pid);
    if (!host.isEmpty()) {
        holder += QStringLiteral(" on %1").arg(host);
    }
    return holder;
}

} // namespace

QString lockPathOf(const QString& file) { return file + QStringLiteral(".lock"); }

FileLock::FileLock(const QString& file, services::Clock& clock, std::chrono::milliseconds timeout)
    : lockPath_(lockPathOf(file)), lock_(lockPath_), clock_(clock), timeout_(timeout)
{
    lock_.setStaleLockTime(kStaleAfter);
}

FileLock::Result FileLock::acquire()
{
    problem_.clear();
    const auto deadline = clock_.steadyNow() + timeout_;
    std::chrono::milliseconds pause{1};
    for (;;) {
        // One try; a lock whose holder is gone is removed and taken here.
        if (lock_.tryLock(std::chrono::milliseconds::zero())) {
            return Result::Held;
        }
        const QString shown = QDir::toNativeSeparators(lockPath_);
        if (lock_.error() != QLockFile::LockFailedError) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(lockPath_).absolutePath());
            problem_ = lock_.error() == QLockFile::PermissionError
                ? QStringLiteral("The lock file %1 cannot be created: this user may not create files "
                                 "in the folder %2, so the file cannot be changed there.")
                      .arg(shown, folder)
                : QStringLiteral("The lock file %1 cannot be created beside the file, so the file "
                                 "cannot be changed safely.")
                      .arg(shown);
            return Result::CannotCreate;
        }
        const auto now = clock_.steadyNow();
        if (now >= deadline) {
            const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(timeout_).count();
            problem_ = QStringLiteral("Another program is changing the file: %1 has held its lock file %2 for "
                                      "more than %3 s. Try again in a moment. If no other program uses the "
                                      "file, delete %2.")
                           .arg(holderOf(lock_), shown, QString::number(seconds, 'g', 3));
            return Result::Busy;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        clock_.sleep(std::max(std::chrono::milliseconds{1}, std::min(pause, left)));
        pause = std::min(pause * 2, kLongestPause);
    }
}

} // namespace vantrel::core::config
