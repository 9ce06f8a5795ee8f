#pragma once

// Small pieces shared by the configuration tests: a temporary program
// folder with a store on it, a writer that counts saves, a writer that
// does not wait for the disk, file helpers.

#include "core/config/ConfigStore.h"
#include "core/config/XmlFile.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/UnprivilegedChild.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace vantrel::core::config::testing {

// A writer that counts the saves and can be told to fail: with a text
// (shown as it is) or with a message.
class CountingWriter : public FileWriter {
public:
    services::Message replaceFile(const QString& path, const QByteArray& data) override
    {
        ++saves;
        if (!failWithMessage.isEmpty()) {
            return failWithMessage;
        }
        if (!failWith.isEmpty()) {
            return services::Message::value(failWith);
        }
        return AtomicFileWriter().replaceFile(path, data);
    }

    int saves = 0;
    QString failWith;
    services::Message failWithMessage;
};

// Replaces the file in one step, as the program's writer does, but
// without waiting for the disk: for tests that save hundreds of times.
class RenamingWriter final : public FileWriter {
public:
    services::Message replaceFile(const QString& path, const QByteArray& data) override
    {
        const QString part = path + QStringLiteral(".part%1").arg(reinterpret_cast<quintptr>(this));
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
            return services::Message(QStringLiteral("not written"));
        }
        file.close();
        return std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0
            ? services::Message()
            : services::Message(QStringLiteral("not renamed"));
    }
};

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QString testDataPath(const QString& name)
{
    return QDir(qEnvironmentVariable("VANTREL_TEST_DATA")).filePath(QStringLiteral("config/") + name);
}

inline QString shippedConfigPath()
{
    return QStringLiteral(VANTREL_SHIPPED_CONFIG_PATH);
}

// The template of a QTemporaryDir that the user nobody can reach, for the
// parts of a test that run with an ordinary user's rights
// (tests/support/UnprivilegedChild.h).
inline QString sharedTempTemplate()
{
    return QString::fromStdString((vantrel::test::sharedTempFolder() / "vantrel-config-XXXXXX").string());
}

// A program folder in a temporary directory, with a store on it whose
// saves go through a CountingWriter.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString configPath() const { return QDir(dir.path()).filePath(QStringLiteral("config.xml")); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    void writeConfig(const QByteArray& bytes) { writeBytes(configPath(), bytes); }
    void copyConfigFrom(const QString& source) { writeConfig(readBytes(source)); }
    QByteArray configBytes() const { return readBytes(configPath()); }

    ConfigStore& store()
    {
        if (!store_) {
            auto counting = std::make_unique<CountingWriter>();
            writer = counting.get();
            store_ = std::make_unique<ConfigStore>(ProgramFolder(dir.path()), prompter, std::move(counting));
        }
        return *store_;
    }

    QTemporaryDir dir;
    vantrel::test::ScriptedPrompter prompter; // an unexpected message box fails the test
    CountingWriter* writer = nullptr;

private:
    std::unique_ptr<ConfigStore> store_;
};

} // namespace vantrel::core::config::testing
