#pragma once

// A ProcessLauncher for tests: records every start instead of starting
// anything, and can be told to fail.

#include "platform/process/ProcessLauncher.h"

#include <utility>
#include <vector>

namespace vantrel::platform {

class RecordingProcessLauncher final : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    [[nodiscard]] ProcessStart startDetached(const QString& program, const QStringList& arguments) override
    {
        starts.push_back({program, arguments});
        if (!failure.isEmpty())
            return {false, failure, failureKind};
        return {true, {}};
    }

    // Every start fails with this reason while it is not empty.
    QString failure;
    ProcessStart::Failure failureKind = ProcessStart::Failure::Missing;
    std::vector<Start> starts;
};

} // namespace vantrel::platform
