#pragma once
// What one answer's view shows, computed from the answer's entry, the stored prompts and what
// its document read: the byline and its help, whether "Ask Again" is there and its help,
// whether "Copy" can be used, the warning of an answer cut short, and the answer or why it
// couldn't be read. Plain value; main thread.

#include <QString>
#include <optional>

namespace pm {

struct AnalysisDocumentViewValues {
    QString byline;
    QString bylineHelp;  // "Model: <id>" once the author is known
    bool asksAgain = false;  // the answer belongs to a stored prompt
    QString askAgainHelp;
    bool canCopy = false;
    std::optional<QString> cutShortWarning;
    bool unreadable = false;
    QString errorTitle;  // unreadable
    QString errorText;   // unreadable
    // The answer's Markdown; none while it can't be read.
    std::optional<QString> answer;
    bool operator==(const AnalysisDocumentViewValues&) const = default;
};

} // namespace pm
