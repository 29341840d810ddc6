#pragma once
// Why a speech table couldn't be downloaded: an unexpected status, an answer that isn't a
// table, or an update server that doesn't publish one. A plain error; thrown and caught on
// any thread.

#include "Foundation/AppErrorWithCases.h"

#include <QString>

namespace pm {

class SpeechTableDownloadError : public AppErrorWithCases {
public:
    enum class Kind { status, unreadable, notPublished };

    static SpeechTableDownloadError status(int code);
    static SpeechTableDownloadError unreadable(QString text);
    static SpeechTableDownloadError notPublished();

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    const QString& text() const { return m_text; }

    QString localizedDescription() const override;
    bool operator==(const SpeechTableDownloadError& other) const
    {
        return m_kind == other.m_kind && m_code == other.m_code && m_text == other.m_text;
    }

private:
    SpeechTableDownloadError(Kind kind, int code, QString text);

    const char* caseName() const override;

    Kind m_kind;
    int m_code;
    QString m_text;
};

} // namespace pm
