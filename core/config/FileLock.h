#pragma once

// The lock that every change of config.xml (or of a program file) holds
// from the moment it reads the file until its save is in place: the file
// "<name>.lock" beside it, made and removed with QLockFile, so that two
// Vantrel windows, or a Vantrel and another tool that respects the same
// lock, never change the file at the same time and never lose each
// other's changes.
//
// The wait for a lock that another program holds is bounded (5 s unless
// told). A lock left behind by a program that crashed is recognised and
// taken over at once on the same computer (its process is gone), and after
// kStaleAfter on another one. A lock file left empty (its program died
// between making it and writing who it is) is taken over once it has been
// empty for kEmptyStaleAfter, unless a program still holds it open and
// locked, as a program that is about to write its name into it does.

#include "core/services/Clock.h"
#include "core/services/Message.h"

#include <QLockFile>
#include <QString>

#include <chrono>

namespace vantrel::core::config {

class FileLock {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};
    static constexpr std::chrono::milliseconds kStaleAfter{30000};
    // Far longer than a program takes to write its identity into the lock
    // file it has just made (a few microseconds).
    static constexpr std::chrono::milliseconds kEmptyStaleAfter{1000};

    // The lock of file; nothing is taken before acquire().
    FileLock(const QString& file, services::Clock& clock, std::chrono::milliseconds timeout = kDefaultTimeout);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() = default; // lets the lock go

    enum class Result {
        Held,         // this lock holds the file
        Busy,         // another program held it for the whole wait
        CannotCreate, // the lock file cannot be made beside the file (a read-only folder)
    };

    // Takes the lock, waiting on the clock for as long as the timeout
    // allows. The reason it could not be had is problem().
    [[nodiscard]] Result acquire();

    // Why the last acquire() failed, in words for the user: names the lock
    // file and, for a busy lock, the program that holds it.
    [[nodiscard]] const services::Message& problem() const { return problem_; }

    [[nodiscard]] const QString& lockPath() const { return lockPath_; }

private:
    QString lockPath_;
    QLockFile lock_;
    services::Clock& clock_;
    std::chrono::milliseconds timeout_;
    services::Message problem_;
};

// The lock file of file: "<file>.lock".
[[nodiscard]] QString lockPathOf(const QString& file);

} // namespace vantrel::core::config
