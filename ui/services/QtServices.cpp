#include "ui/services/QtServices.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

namespace vantrel::ui {
namespace {

QMessageBox::Icon iconOf(services::MessageIcon icon)
{
    switch (icon) {
    case services::MessageIcon::None: return QMessageBox::NoIcon;
    case services::MessageIcon::Critical: return QMessageBox::Critical;
    case services::MessageIcon::Question: return QMessageBox::Question;
    case services::MessageIcon::Exclamation: return QMessageBox::Warning;
    case services::MessageIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(services::MessageButtons buttons)
{
    switch (buttons) {
    case services::MessageButtons::Ok: return QMessageBox::Ok;
    case services::MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case services::MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::TouchBegin: return true;
    default: return false;
    }
}

// A window that deletes itself when it closes could go, and take its
// children with it, while a box over it still waits for its answer.
bool mayGoByItself(const QWidget* window) { return window->testAttribute(Qt::WA_DeleteOnClose); }

} // namespace

QWidget* dialogParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && !mayGoByItself(modal))
        return modal;
    // The top window behind the active one: the splash and the other
    // transient windows belong to the main window, which outlives them.
    QWidget* window = modal != nullptr ? modal : QApplication::activeWindow();
    while (window != nullptr && window->parentWidget() != nullptr)
        window = window->parentWidget()->window();
    return window != nullptr && !mayGoByItself(window) ? window : nullptr;
}

QString QtPrompter::displayText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

services::MessageResult QtPrompter::message(const QString& text, const QString& title, services::MessageButtons buttons,
                                            services::MessageIcon icon)
{
    QMessageBox box(iconOf(icon), title.isEmpty() ? programTitle_ : title, form_.plainLines ? displayText(text) : text,
                    buttonsOf(buttons), form_.owner != nullptr ? form_.owner : dialogParent());
    if (form_.plainLines)
        box.setTextFormat(Qt::PlainText);
    // The user answers with the arrow, even during a busy operation.
    if (form_.arrowPointer)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (form_.arrowPointer)
        QApplication::restoreOverrideCursor();
    switch (answer) {
    case QMessageBox::Cancel: return services::MessageResult::Cancel;
    case QMessageBox::Yes: return services::MessageResult::Yes;
    case QMessageBox::No: return services::MessageResult::No;
    default: break;
    }
    // Closing the box is its safe answer: Cancel or No where there is one.
    if (answer != QMessageBox::Ok && buttons != services::MessageButtons::Ok)
        return buttons == services::MessageButtons::YesNo ? services::MessageResult::No
                                                          : services::MessageResult::Cancel;
    return services::MessageResult::Ok;
}

QtWaitCursor::~QtWaitCursor()
{
    while (depth_ > 0)
        restore();
}

void QtWaitCursor::showBusy()
{
    if (depth_++ == 0 && QCoreApplication::instance() != nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::instance()->installEventFilter(this);
    }
}

void QtWaitCursor::restore()
{
    if (depth_ == 0)
        return;
    if (--depth_ == 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

bool QtWaitCursor::eventFilter(QObject* watched, QEvent* event)
{
    if (!isUserInput(event->type()))
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return false;
    return qobject_cast<QMessageBox*>(widget->window()) == nullptr;
}

namespace {

QString runFileDialog(const services::FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(dialogParent(), request.title, request.folder, QtOpenFileDialog::anyCaseFilter(request.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtOpenFileDialog::getOpenFileName(const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), title, QString(), anyCaseFilter(filter));
}

QString QtFileDialogs::openFileName(const services::FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::saveFileName(const services::FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

QString QtOpenFileDialog::anyCaseFilter(const QString& filter)
{
    static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = patterns.match(filter);
    if (!match.hasMatch())
        return filter;
    QStringList all;
    for (const QString& pattern : match.captured(1).split(u' ', Qt::SkipEmptyParts)) {
        for (const QString& form : {pattern, pattern.toUpper(), pattern.toLower()}) {
            if (!all.contains(form))
                all << form;
        }
    }
    QString result = filter;
    result.replace(match.capturedStart(1), match.capturedLength(1), all.join(u' '));
    return result;
}

} // namespace vantrel::ui
