#pragma once

// Files for the fuzz targets: the shipped config.xml, and writing a file
// whole. A failure ends the run: the target's own files must work.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace vantrel::fuzz {

inline QByteArray shippedConfig()
{
    QFile file(QStringLiteral(VANTREL_SHIPPED_CONFIG_PATH));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace vantrel::fuzz
