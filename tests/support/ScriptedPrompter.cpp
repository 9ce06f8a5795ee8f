#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace vantrel::test {

using services::MessageButtons;
using services::MessageResult;

MessageResult firstButton(MessageButtons buttons)
{
    return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
}

namespace {

// What a user who closes an unexpected box would choose: the button that
// goes no further.
MessageResult safeButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageResult::Ok;
    case MessageButtons::OkCancel:
        return MessageResult::Cancel;
    case MessageButtons::YesNo:
        return MessageResult::No;
    }
    return MessageResult::Ok;
}

} // namespace

ScriptedPrompter::~ScriptedPrompter()
{
    for (const auto& step : script_)
        ADD_FAILURE() << "expected message box never shown: \"" << step.textPart.toStdString() << "\"";
}

void ScriptedPrompter::expect(const QString& textPart, std::optional<MessageResult> answer)
{
    script_.push_back({textPart, answer});
}

MessageResult ScriptedPrompter::message(const QString& text, const QString& title, MessageButtons buttons,
                                        services::MessageIcon icon)
{
    shown_.push_back({text, title, buttons, icon});
    if (script_.empty()) {
        if (unscripted_)
            return *unscripted_;
        ADD_FAILURE() << "unexpected message box: \"" << text.toStdString() << "\" (title \"" << title.toStdString()
                      << "\")";
        return safeButton(buttons);
    }
    const Step step = script_.front();
    script_.pop_front();
    EXPECT_TRUE(text.contains(step.textPart)) << "message box \"" << text.toStdString() << "\" where \""
                                              << step.textPart.toStdString() << "\" was expected";
    return step.answer.value_or(firstButton(buttons));
}

std::vector<QString> ScriptedPrompter::texts() const
{
    std::vector<QString> result;
    result.reserve(shown_.size());
    for (const auto& m : shown_)
        result.push_back(m.text);
    return result;
}

} // namespace vantrel::test
