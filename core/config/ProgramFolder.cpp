#include "core/config/ProgramFolder.h"

#include "platform/install/InstalledLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <utility>

namespace vantrel::core::config {

using services::Message;

namespace {

const QString kConfigName = QStringLiteral("config.xml");

// A config.xml that the store can save: the file and its folder (for the
// temporary file of an atomic save) are writable.
bool holdsWritableConfig(const QString& folder)
{
    if (folder.isEmpty()) {
        return false;
    }
    const QFileInfo file(QDir(folder).filePath(kConfigName));
    const QFileInfo dir(folder);
    return file.isFile() && file.isWritable() && dir.isDir() && dir.isWritable();
}

} // namespace

ProgramFolder::ProgramFolder(QString path) : path_(QDir::cleanPath(std::move(path))) {}

QString ProgramFolder::filePath(const QString& name) const
{
    return QDir(path_).filePath(name);
}

ProgramFolderSearch ProgramFolderSearch::forThisProgram()
{
    ProgramFolderSearch search;
    search.vantrelHome = qEnvironmentVariable("VANTREL_HOME");
    search.executableFolder = QCoreApplication::applicationDirPath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty()) {
        search.userDataFolder = QDir(data).filePath(QStringLiteral("vantrel"));
    }
    if (!search.executableFolder.isEmpty()) {
        const std::filesystem::path exe = QFile::encodeName(search.executableFolder).toStdString();
        const QDir installed(QFile::decodeName(platform::installedDataFolder(exe).c_str()));
        search.shippedConfigs << QDir(search.executableFolder).filePath(kConfigName) << installed.filePath(kConfigName);
        search.installedCopy = platform::isInstalledCopy(exe);
    }
    return search;
}

std::variant<ProgramFolder, ConfigError> locateProgramFolder(const ProgramFolderSearch& search)
{
    if (!search.vantrelHome.isEmpty()) {
        return ProgramFolder(search.vantrelHome);
    }
    if (!search.installedCopy && holdsWritableConfig(search.executableFolder)) {
        return ProgramFolder(search.executableFolder);
    }
    if (search.userDataFolder.isEmpty()) {
        return ConfigError{ConfigError::Step::Seed, search.executableFolder,
                           Message(QStringLiteral("There is no writable config.xml beside the program, and no user "
                                                  "data folder to keep one in."))};
    }

    const ProgramFolder folder(search.userDataFolder);
    const QString target = folder.configPath();
    if (QFileInfo::exists(target)) {
        return folder;
    }
    QString shipped;
    for (const QString& candidate : search.shippedConfigs) {
        if (QFileInfo(candidate).isFile()) {
            shipped = candidate;
            break;
        }
    }
    if (shipped.isEmpty()) {
        return ConfigError{ConfigError::Step::Seed, target,
                           Message(QStringLiteral("The config.xml that ships with the program was not found (looked "
                                                  "for: %1)."))
                               .arg(search.shippedConfigs.join(QStringLiteral(", ")))};
    }
    if (!QDir().mkpath(folder.path())) {
        return ConfigError{ConfigError::Step::Seed, target,
                           Message(QStringLiteral("The folder %1 cannot be created.")).arg(folder.path())};
    }
    // Copied under a temporary name first, so that a failed copy leaves no
    // half-written config.xml behind to be taken for a real one.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QFile source(shipped);
    if (!source.copy(partial)) {
        return ConfigError{ConfigError::Step::Seed, target,
                           Message(QStringLiteral("The shipped configuration %1 cannot be copied here: %2"))
                               .arg(shipped)
                               .arg(source.errorString())};
    }
    // An installed file may be read-only; the user's copy must not be.
    QFile::setPermissions(partial, QFile::permissions(partial) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return ConfigError{ConfigError::Step::Seed, target,
                           Message(QStringLiteral("The copy of %1 cannot be put in place.")).arg(shipped)};
    }
    return folder;
}

} // namespace vantrel::core::config
