#pragma once
// The text engine of the claude tool on this computer: one run per request, in a fresh
// private working folder of its own with the transcript on the tool's standard input, the
// folder removed afterwards whatever happened. A plain value built per job; generate blocks
// the calling worker thread while the tool runs.

#include "Analysis/TextEngine.h"

#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace pm {

class ClaudeCodeEngine : public TextEngine {
public:
    static constexpr double kTimeout = 900;
    // Every working folder's name begins with it, in the temporary folder.
    static constexpr char kFolderPrefix[] = "Parleyminder-Claude-";

    // base: the environment the tool's is made from (Claude Code's session variables and the
    // program's keys taken out); the program's own, read at each run, when none.
    explicit ClaudeCodeEngine(QString executable, double timeout = kTimeout,
                              std::optional<QProcessEnvironment> base = std::nullopt);

    // Throws FileError when the folder can't be made (nothing is run then),
    // ClaudeCode::Failure, CancellationError. The longest answer is the tool's own.
    TextResult generate(const TextRequest& request) override;

    const QString& executable() const { return m_executable; }
    double timeout() const { return m_timeout; }

private:
    QString m_executable;
    double m_timeout;
    std::optional<QProcessEnvironment> m_base;
};

} // namespace pm
