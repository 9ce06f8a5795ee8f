#include "core/config/ConfigError.h"

#include <QDir>

namespace vantrel::core::config {

namespace {

using services::Message;

// The head line, the file, the problem and the closing sentence, each
// translated on its own: the line breaks stay out of the texts that a
// translator edits.
Message framed(const char* head, const QString& path, const Message& problem, const char* closing)
{
    Message framed
        = Message::layout(closing != nullptr ? QStringLiteral("%1\n%2\n\n%3\n\n%4") : QStringLiteral("%1\n%2\n\n%3"));
    framed.arg(Message(QString::fromUtf8(head))).arg(QDir::toNativeSeparators(path)).arg(problem);
    if (closing != nullptr)
        framed.arg(Message(QString::fromUtf8(closing)));
    return framed;
}

} // namespace

Message ConfigError::message() const
{
    const bool program = kind == FileKind::Program;
    switch (step) {
    case Step::Load:
        return program ? framed("The program file cannot be read:", file, problem, "The program file was not changed.")
                       : framed("The configuration file cannot be read:", file, problem,
                                "The configuration file was not changed.");
    case Step::Save:
        return program ? framed("The program file cannot be saved:", file, problem,
                                "The program file keeps its previous contents; the change was not stored.")
                       : framed("The configuration file cannot be saved:", file, problem,
                                "The configuration file keeps its previous contents; the change was not stored.");
    case Step::Seed: return framed("The configuration file cannot be set up:", file, problem, nullptr);
    }
    return problem;
}

} // namespace vantrel::core::config
