#include "mainwindow/about/AboutLogic.h"

#include <QDir>
#include <QFileInfo>

namespace vantrel::mainwindow::about {
namespace {

const QString kSysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kSysInfoValue = QStringLiteral("PATH");
const QString kSysInfoFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kSysInfoFolderValue = QStringLiteral("MSINFO");
const QString kSysInfoFile = QStringLiteral("MSINFO32.EXE");

} // namespace

ProgramVersion programVersion() { return {VANTREL_VERSION_MAJOR, VANTREL_VERSION_MINOR, VANTREL_VERSION_PATCH}; }

QString versionText(ProgramVersion version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision);
}

AboutTexts aboutTexts(const QString& programTitle, ProgramVersion version)
{
    return {QStringLiteral("About ") + programTitle, programTitle, QStringLiteral("Version ") + versionText(version)};
}

std::optional<QString> getKeyValue(platform::Registry& registry, platform::RegistryRoot root, const QString& keyName,
                                   const QString& valueName)
{
    std::optional<std::string> data
        = registry.queryValue(root, keyName.toStdString(), valueName.toStdString(), kKeyValueBufferSize);
    if (!data)
        return std::nullopt;
    if (!data->empty() && data->back() == '\0')
        data->pop_back();
    return QString::fromStdString(*data);
}

std::optional<QString> sysInfoPath(platform::Registry& registry)
{
    constexpr auto root = platform::RegistryRoot::LocalMachine;
    std::optional<QString> path = getKeyValue(registry, root, kSysInfoKey, kSysInfoValue);
    if (!path) {
        const std::optional<QString> folder = getKeyValue(registry, root, kSysInfoFolderKey, kSysInfoFolderValue);
        if (!folder)
            return std::nullopt;
        const QString file = QDir(*folder).filePath(kSysInfoFile);
        if (!QFileInfo(file).isFile())
            return std::nullopt;
        path = file;
    }
    if (!QFileInfo(*path).isAbsolute())
        return std::nullopt;
    return path;
}

bool startSysInfo(const AboutServices& services)
{
    if (const std::optional<QString> path = sysInfoPath(services.registry)) {
        if (services.processes.startDetached(*path, {}).started)
            return true;
    }
    services.prompter.message(QString::fromLatin1(kSysInfoUnavailable), QString::fromLatin1(kProgramTitle),
                              services::MessageButtons::Ok, services::MessageIcon::None);
    return false;
}

} // namespace vantrel::mainwindow::about
