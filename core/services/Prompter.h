#pragma once

// Message boxes, as the logic asks for them. The windows implement this
// with QMessageBox; tests script the answers, so nothing blocks in a modal
// loop.

#include <QString>

namespace vantrel::services {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageResult { Ok, Cancel, Yes, No };

class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows one modal message box and returns the button pressed. An empty
    // title means the program's own title.
    virtual MessageResult message(const QString& text, const QString& title, MessageButtons buttons,
                                  MessageIcon icon) = 0;
};

} // namespace vantrel::services
