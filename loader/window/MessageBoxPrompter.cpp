#include "loader/window/MessageBoxPrompter.h"

#include <QMessageBox>

#include <utility>

namespace flashwright {

using vantrel::services::MessageButtons;
using vantrel::services::MessageIcon;
using vantrel::services::MessageResult;

MessageBoxPrompter::MessageBoxPrompter(QWidget* parent, QString programTitle)
    : parent_(parent), programTitle_(std::move(programTitle))
{
}

QString MessageBoxPrompter::displayText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

MessageResult MessageBoxPrompter::message(const QString& text, const QString& title, MessageButtons buttons,
                                          MessageIcon icon)
{
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::None: boxIcon = QMessageBox::NoIcon; break;
    case MessageIcon::Critical: boxIcon = QMessageBox::Critical; break;
    case MessageIcon::Question: boxIcon = QMessageBox::Question; break;
    case MessageIcon::Exclamation: boxIcon = QMessageBox::Warning; break;
    case MessageIcon::Information: boxIcon = QMessageBox::Information; break;
    }
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == MessageButtons::OkCancel)
        standard = QMessageBox::Ok | QMessageBox::Cancel;
    else if (buttons == MessageButtons::YesNo)
        standard = QMessageBox::Yes | QMessageBox::No;
    QMessageBox box(boxIcon, title.isEmpty() ? programTitle_ : title, displayText(text), standard, parent_);
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    default: return MessageResult::Ok;
    }
}

} // namespace flashwright
