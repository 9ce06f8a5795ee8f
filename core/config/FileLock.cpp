#include "core/config/FileLock.h"

#include "core/config/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/file.h>

#include <algorithm>

namespace vantrel::core::config {

namespace {

// The pauses between two tries grow from 1 ms to this: a change holds the
// lock for a few milliseconds, so a short first pause usually suffices.
constexpr std::chrono::milliseconds kLongestPause{50};

using services::Message;

Message holderOf(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) {
        return Message(QStringLiteral("a program that has not said which"));
    }
    const char* pattern = application.isEmpty() ? (host.isEmpty() ? "process %1" : "process %1 on %2")
                                                : (host.isEmpty() ? "%1, process %2" : "%1, process %2 on %3");
    Message holder{QString::fromUtf8(pattern)};
    if (!application.isEmpty()) {
        holder.arg(application);
    }
    holder.arg(pid);
    if (!host.isEmpty()) {
        holder.arg(host);
    }
    return holder;
}

// Removes the lock file at lockPath when it is empty and was made more than
// kEmptyStaleAfter ago (by the system's clock, which stamps the file), and
// no program holds it locked. QLockFile locks the file from the moment it
// makes it and keeps it locked while it holds it: a file that can be locked
// here is no living program's. The file looked at is the one locked and
// removed, unless the name has meanwhile passed to another lock file, which
// stays. True when the file was removed.
bool removeEmptyStaleLock(const QString& lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const auto found = fileIdentityOf(file.handle());
    const auto emptyFor = std::chrono::nanoseconds(found ? wallClockNs() - found->modifiedNs : 0);
    if (!found || found->size != 0 || emptyFor <= FileLock::kEmptyStaleAfter) {
        return false;
    }
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0) {
        return false; // a program holds it: it is about to write its name
    }
    const auto now = fileIdentity(lockPath);
    if (!now || now->device != found->device || now->inode != found->inode) {
        return false;
    }
    return QFile::remove(lockPath);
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
    problem_ = Message();
    const auto deadline = clock_.steadyNow() + timeout_;
    std::chrono::milliseconds pause{1};
    for (;;) {
        // One try; a lock whose holder is gone is removed and taken here.
        if (lock_.tryLock(std::chrono::milliseconds::zero())) {
            return Result::Held;
        }
        if (lock_.error() == QLockFile::LockFailedError && removeEmptyStaleLock(lockPath_)) {
            continue; // the next try takes it
        }
        const QString shown = QDir::toNativeSeparators(lockPath_);
        if (lock_.error() != QLockFile::LockFailedError) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(lockPath_).absolutePath());
            problem_ = lock_.error() == QLockFile::PermissionError
                ? Message(QStringLiteral("The lock file %1 cannot be created: this user may not create files "
                                         "in the folder %2, so the file cannot be changed there."))
                      .arg(shown)
                      .arg(folder)
                : Message(QStringLiteral("The lock file %1 cannot be created beside the file, so the file "
                                         "cannot be changed safely."))
                      .arg(shown);
            return Result::CannotCreate;
        }
        const auto now = clock_.steadyNow();
        if (now >= deadline) {
            const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(timeout_).count();
            problem_ = Message(QStringLiteral("Another program is changing the file: %1 has held its lock file %2 "
                                              "for more than %3 s. Try again in a moment. If no other program uses "
                                              "the file, delete %2."))
                           .arg(holderOf(lock_))
                           .arg(shown)
                           .arg(QString::number(seconds, 'g', 3));
            return Result::Busy;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        clock_.sleep(std::max(std::chrono::milliseconds{1}, std::min(pause, left)));
        pause = std::min(pause * 2, kLongestPause);
    }
}

} // namespace vantrel::core::config
