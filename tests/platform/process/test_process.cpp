// Starting a program with an argument list: every argument arrives as it
// was given, with no shell in between, and the environment is inherited.

#include "platform/process/ProcessLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace vantrel::platform {
namespace {

QString probeProgram() { return QStringLiteral(VANTREL_PROCESS_PROBE); }

// Waits up to about five seconds, since a detached program reports no end. The probe renames its
// finished file into place, so a file that opens is complete. An empty result means that it never
// came, and the caller's comparison then fails.
QString waitForFile(const QString& path)
{
    for (int i = 0; i < 500; ++i) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
        QThread::msleep(10);
    }
    return {};
}

TEST(ProcessLauncher, ArgumentsArriveAsGivenWithTheEnvironment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    ::setenv("PROCESS_PROBE_OUT", out.toLocal8Bit().constData(), 1);
    ::setenv("VANTREL_USB", "sim:/tmp/x.sock", 1);

    // Spaces, semicolons, backquotes and a command substitution in one argument. Had a shell seen
    // it, touch would have created the file "owned", which is looked for once the probe has
    // written its output.
    const QString injected = QStringLiteral("LANGUE=English ;prg=/tmp/a b/VANTREL_V2.70.hex;x=$(touch %1)`id` & echo")
                                 .arg(dir.filePath(QStringLiteral("owned")));
    QtProcessLauncher launcher;
    const ProcessStart start = launcher.startDetached(probeProgram(), {injected, QStringLiteral("\"quoted\"")});
    ASSERT_TRUE(start.started) << start.error.toStdString();
    EXPECT_EQ(waitForFile(out), QStringLiteral("arg:%1\narg:\"quoted\"\nVANTREL_USB:sim:/tmp/x.sock\n").arg(injected));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("owned"))));
    ::unsetenv("PROCESS_PROBE_OUT");
    ::unsetenv("VANTREL_USB");
}

TEST(ProcessLauncher, AProgramThatCannotBeStartedIsReportedByName)
{
    QTemporaryDir dir;
    QtProcessLauncher launcher;
    const QString missing = dir.filePath(QStringLiteral("flashwright"));
    ProcessStart start = launcher.startDetached(missing, {});
    EXPECT_FALSE(start.started);
    EXPECT_TRUE(start.error.contains(missing)) << start.error.toStdString();

    // The same path now exists, but as a plain file without permission to execute, so the second
    // start fails for another reason than the first and has to say so.
    QFile notProgram(missing);
    ASSERT_TRUE(notProgram.open(QIODevice::WriteOnly));
    notProgram.close();
    start = launcher.startDetached(missing, {});
    EXPECT_FALSE(start.started);
    EXPECT_TRUE(start.error.contains(QStringLiteral("not an executable"))) << start.error.toStdString();
}

} // namespace
} // namespace vantrel::platform
