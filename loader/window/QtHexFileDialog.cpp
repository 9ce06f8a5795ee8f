#include "loader/window/QtHexFileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace flashwright {

QString QtHexFileDialog::nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Descriptions and patterns alternate; Qt reads the patterns from the
    // description's parentheses, or takes the pattern when there are none.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
        out << (description.contains(QLatin1Char('(')) || pattern.isEmpty()
                    ? description
                    : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

QString QtHexFileDialog::chooseHexFile(const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent_, title, QString(), nameFilters(filter));
}

} // namespace flashwright
