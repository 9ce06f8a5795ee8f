#pragma once

// Open and save dialogs for tests: each answers from its own script (an
// empty text, the dialog cancelled, once the script is used up) and records
// what it was asked.

#include "core/services/FileDialogs.h"

#include <deque>
#include <vector>

namespace vantrel::test {

class ScriptedFileDialogs final : public services::FileDialogs {
public:
    QString openFileName(const services::FileDialogRequest& request) override { return answer(request, openAnswers); }
    QString saveFileName(const services::FileDialogRequest& request) override { return answer(request, saveAnswers); }

    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::vector<services::FileDialogRequest> asked;

private:
    QString answer(const services::FileDialogRequest& request, std::deque<QString>& answers)
    {
        asked.push_back(request);
        if (answers.empty())
            return {};
        QString next = answers.front();
        answers.pop_front();
        return next;
    }
};

} // namespace vantrel::test
