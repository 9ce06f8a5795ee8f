#pragma once

// A Prompter for tests: it records every message box and answers from a
// script. A box that the script does not expect fails the test (with its
// text and title), and so does a scripted box that never came, when the
// prompter goes away; nothing ever blocks in a modal loop.
//
//   ScriptedPrompter prompter;
//   prompter.expect("Vantrel Absent (Time Out)");          // answered Ok
//   prompter.expect("firmware must be updated", MessageResult::Cancel);

#include "core/services/Prompter.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace vantrel::test {

struct ShownMessage {
    QString text;
    QString title;
    services::MessageButtons buttons = services::MessageButtons::Ok;
    services::MessageIcon icon = services::MessageIcon::None;
};

class ScriptedPrompter final : public services::Prompter {
public:
    ScriptedPrompter() = default;
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // The next box must contain textPart in its text; it is answered with
    // answer (default: the box's first button).
    void expect(const QString& textPart, std::optional<services::MessageResult> answer = std::nullopt);

    // Answers every box that the script does not hold instead of failing
    // (nullopt: fail again).
    void answerUnscripted(std::optional<services::MessageResult> answer) { unscripted_ = answer; }

    services::MessageResult message(const QString& text, const QString& title, services::MessageButtons buttons,
                                    services::MessageIcon icon) override;

    [[nodiscard]] const std::vector<ShownMessage>& shown() const { return shown_; }
    [[nodiscard]] std::size_t count() const { return shown_.size(); }
    [[nodiscard]] std::vector<QString> texts() const;
    // Boxes still scripted but not shown.
    [[nodiscard]] std::size_t pending() const { return script_.size(); }
    // Forgets what was shown (the script stays).
    void clearShown() { shown_.clear(); }

private:
    struct Step {
        QString textPart;
        std::optional<services::MessageResult> answer;
    };
    std::deque<Step> script_;
    std::optional<services::MessageResult> unscripted_;
    std::vector<ShownMessage> shown_;
};

// The answer of a box's first button: Ok for Ok and OkCancel, Yes for YesNo.
[[nodiscard]] services::MessageResult firstButton(services::MessageButtons buttons);

} // namespace vantrel::test
