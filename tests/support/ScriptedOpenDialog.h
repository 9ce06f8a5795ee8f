#pragma once

// An open dialog for tests: answers from a script (an empty text, the
// dialog cancelled, once the script is used up) and records what it was
// asked.

#include "core/services/OpenFileDialog.h"

#include <deque>
#include <utility>
#include <vector>

namespace vantrel::test {

class ScriptedOpenDialog final : public services::OpenFileDialog {
public:
    QString getOpenFileName(const QString& title, const QString& filter) override
    {
        asked.emplace_back(title, filter);
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    std::vector<std::pair<QString, QString>> asked; // title, filter
};

} // namespace vantrel::test
