#pragma once
// The "--main-window" suite's group on a recording's edited copies and answers.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowEditedCopyChecks : public MainWindowChecks {
public:
    explicit MainWindowEditedCopyChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    // The interview fixture, made in the folder (and any folder above it): a recording with its
    // transcript, two edited copies and an answer, and a second recording named like one of its
    // files. Its audio file's standardized path and base name; throws the first failure.
    static std::pair<QString, QString> makeInterview(const QString& folder);

    void checkEditedCopies();
};

} // namespace pm
