#include "core/config/ConfigError.h"

#include <QDir>

namespace vantrel::core::config {

QString ConfigError::message() const
{
    const QString path = QDir::toNativeSeparators(file);
    switch (step) {
    case Step::Load:
        return QStringLiteral("The configuration file cannot be read:\n%1\n\n%2\n\nThe file was not changed.")
            .arg(path, problem);
    case Step::Save:
        return QStringLiteral("The configuration file cannot be saved:\n%1\n\n%2\n\n"
                              "The file keeps its previous contents; the change was not stored.")
            .arg(path, problem);
    case Step::Seed:
        return QStringLiteral("The configuration file cannot be set up:\n%1\n\n%2").arg(path, problem);
    }
    return problem;
}

} // namespace vantrel::core::config
