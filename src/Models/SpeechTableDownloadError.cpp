/*
 * Builds the three kinds of download error and words each for the user. The constructor is
 * private, so the factories decide which kind carries a code or a text; the part a kind doesn't
 * use stays 0 or empty, which keeps two errors of that kind equal.
 */
#include "Models/SpeechTableDownloadError.h"

#include "Foundation/HTTPStatusText.h"

namespace pm {

SpeechTableDownloadError::SpeechTableDownloadError(Kind kind, int code, QString text)
    : m_kind(kind), m_code(code), m_text(std::move(text))
{
}

SpeechTableDownloadError SpeechTableDownloadError::status(int code)
{
    return {Kind::status, code, {}};
}

SpeechTableDownloadError SpeechTableDownloadError::unreadable(QString text)
{
    return {Kind::unreadable, 0, std::move(text)};
}

SpeechTableDownloadError SpeechTableDownloadError::notPublished()
{
    return {Kind::notPublished, 0, {}};
}

QString SpeechTableDownloadError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::status:
        // The first arg fills %1 with the code, such as 404, and the second fills %2 with that
        // status in words.
        return QStringLiteral("The update server returned an error (%1 %2).")
            .arg(m_code)
            .arg(HTTPStatusText::localizedString(m_code));
    case Kind::unreadable:
        return QStringLiteral("The update server's table of transcription models couldn't be read (%1).").arg(m_text);
    case Kind::notPublished:
        return QStringLiteral("The update server has no table of transcription models: the one that came with the app is used.");
    }
    return {};
}

const char* SpeechTableDownloadError::caseName() const
{
    switch (m_kind) {
    case Kind::status: return "status";
    case Kind::unreadable: return "unreadable";
    case Kind::notPublished: return "notPublished";
    }
    // There is no fallback here: a new Kind needs its own case above, as reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace pm
