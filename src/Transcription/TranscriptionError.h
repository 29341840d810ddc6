#pragma once
// Why a transcription failed, with the sentence the user reads.
// Thrown by the engines, the slicing and the service on worker threads.

#include "Foundation/AppErrorWithCases.h"

#include <QString>

namespace pm {

class TranscriptionError : public AppErrorWithCases {
public:
    enum class Kind { invalidAPIKey, audio, api, invalidResponse, transcriptionFailed, sliceTooLong };

    static TranscriptionError invalidAPIKey(const QString& provider);
    static TranscriptionError audio(const QString& why);
    static TranscriptionError api(const QString& provider, int status, const QString& message);
    static TranscriptionError invalidResponse(const QString& provider, const QString& what);
    static TranscriptionError transcriptionFailed(const QString& provider, const QString& why);
    // The provider refused a slice for its size or duration; its message carries the status.
    static TranscriptionError sliceTooLong(const QString& provider, const QString& message);

    Kind kind() const { return m_kind; }
    const QString& provider() const { return m_provider; }
    int status() const { return m_status; }
    // The clause or the provider's own message of the case.
    const QString& detail() const { return m_detail; }

    QString localizedDescription() const override;

    bool operator==(const TranscriptionError& other) const
    {
        return m_kind == other.m_kind && m_provider == other.m_provider && m_status == other.m_status
            && m_detail == other.m_detail;
    }

private:
    TranscriptionError(Kind kind, QString provider, int status, QString detail);

    const char* caseName() const override;

    Kind m_kind;
    QString m_provider;
    int m_status = 0;
    QString m_detail;
};

} // namespace pm
