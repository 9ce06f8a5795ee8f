#include "platform/process/ProcessLauncher.h"

#include <QFileInfo>
#include <QProcess>

namespace vantrel::platform {

ProcessStart QtProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    const QFileInfo info(program);
    if (!info.exists())
        return {false, QStringLiteral("%1 does not exist.").arg(program), ProcessStart::Failure::Missing};
    if (!info.isFile() || !info.isExecutable())
        return {false, QStringLiteral("%1 is not an executable program.").arg(program),
                ProcessStart::Failure::NotExecutable};

    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return {false, QStringLiteral("%1 could not be started: %2").arg(program, process.errorString()),
                ProcessStart::Failure::NotStarted};
    return {true, {}};
}

} // namespace vantrel::platform
