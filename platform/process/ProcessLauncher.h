#pragma once

// Starting another program: a program path and its list of arguments,
// each passed to the program as it stands. No shell and no command string
// is ever involved, so blanks, quotes, ";" or "$" in an argument or in the
// program's folder cannot start anything else. The program inherits this
// process's environment and current directory, and runs on its own: the
// caller does not wait for it and learns nothing back.

#include <QString>
#include <QStringList>

namespace vantrel::platform {

struct ProcessStart {
    // Why a program did not start, for a caller that says it in its own
    // words (and language).
    enum class Failure { None, Missing, NotExecutable, NotStarted };

    bool started = false;
    QString error; // why it did not start, in English; empty when started
    Failure failure = Failure::None;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    [[nodiscard]] virtual ProcessStart startDetached(const QString& program, const QStringList& arguments) = 0;
};

// The system's process start (QProcess).
class QtProcessLauncher final : public ProcessLauncher {
public:
    [[nodiscard]] ProcessStart startDetached(const QString& program, const QStringList& arguments) override;
};

} // namespace vantrel::platform
