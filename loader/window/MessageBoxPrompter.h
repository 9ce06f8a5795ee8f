#pragma once

// Message boxes of the loader: QMessageBox, modal, with the program's
// title when the caller gives none.

#include "core/services/Prompter.h"

class QWidget;

namespace flashwright {

class MessageBoxPrompter final : public vantrel::services::Prompter {
public:
    MessageBoxPrompter(QWidget* parent, QString programTitle);

    vantrel::services::MessageResult message(const QString& text, const QString& title,
                                             vantrel::services::MessageButtons buttons,
                                             vantrel::services::MessageIcon icon) override;

    // The text as a box shows it: CR LF and a lone CR start a new line.
    [[nodiscard]] static QString displayText(const QString& text);

private:
    QWidget* parent_;
    QString programTitle_;
};

} // namespace flashwright
