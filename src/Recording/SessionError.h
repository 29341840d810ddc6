#pragma once
// Why a recording session could not start: neither source records. Carries the reasons,
// one per line.
// A value; thrown and caught on the main thread.

#include "Foundation/AppErrorWithCases.h"

#include <QString>

namespace pm {

class SessionError : public AppErrorWithCases {
public:
    enum class Kind { nothingToRecord };

    static SessionError nothingToRecord(const QString& reasons);

    Kind kind() const { return m_kind; }
    const QString& reasons() const { return m_reasons; }
    // "Nothing could be recorded.\n" followed by the reasons.
    QString localizedDescription() const override;

private:
    SessionError(Kind kind, QString reasons);

    const char* caseName() const override;

    Kind m_kind;
    QString m_reasons;
};

} // namespace pm
