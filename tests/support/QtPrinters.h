#pragma once

// Qt's values in test failure messages: texts and byte arrays as the text
// they hold, in quotes, and locales by their name.

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toStdString() << '"'; }
inline void PrintTo(const QLocale& locale, std::ostream* os) { *os << locale.name().toStdString(); }
QT_END_NAMESPACE
