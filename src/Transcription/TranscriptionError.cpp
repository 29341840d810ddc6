/*
 * Builds the errors a transcription can end with and turns each into words. The static factories
 * are the way in, since the constructor is private, and each one fills just the fields its kind
 * needs: the status is 0 except for an API error, and unused texts stay empty.
 * localizedDescription() later picks a sentence by kind and puts those fields into it, while
 * caseName() gives the kind a fixed, untranslated name.
 */
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>

namespace pm {

TranscriptionError::TranscriptionError(Kind kind, QString provider, int status, QString detail)
    : m_kind(kind), m_provider(std::move(provider)), m_status(status), m_detail(std::move(detail))
{
}

TranscriptionError TranscriptionError::invalidAPIKey(const QString& provider)
{
    return {Kind::invalidAPIKey, provider, 0, {}};
}

TranscriptionError TranscriptionError::audio(const QString& why)
{
    return {Kind::audio, {}, 0, why};
}

TranscriptionError TranscriptionError::api(const QString& provider, int status, const QString& message)
{
    return {Kind::api, provider, status, message};
}

TranscriptionError TranscriptionError::invalidResponse(const QString& provider, const QString& what)
{
    return {Kind::invalidResponse, provider, 0, what};
}

TranscriptionError TranscriptionError::transcriptionFailed(const QString& provider, const QString& why)
{
    return {Kind::transcriptionFailed, provider, 0, why};
}

// The status field stays 0 here although the message names one, so code that wants the HTTP status
// of a refused slice won't find it in status().
TranscriptionError TranscriptionError::sliceTooLong(const QString& provider, const QString& message)
{
    return {Kind::sliceTooLong, provider, 0, message};
}

// Each sentence takes its values in one arg() call. Qt then replaces the markers in a single pass,
// so a "%1" inside a provider's own message is kept as text and not filled in.
QString TranscriptionError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::invalidAPIKey:
        //: %1 = the provider's name ("Gemini")
        return QCoreApplication::translate("TranscriptionError", "%1 rejected the API key. Paste another key in Settings → Models.")
            .arg(m_provider);
    case Kind::audio:
        //: %1 = why, a clause: "it has no audio"
        return QCoreApplication::translate("TranscriptionError", "The recording couldn't be prepared: %1").arg(m_detail);
    case Kind::api:
        //: %1 = the provider's name, %2 = the HTTP status, %3 = its own message
        return QCoreApplication::translate("TranscriptionError", "%1 returned an error (%2): %3")
            .arg(m_provider, QString::number(m_status), m_detail);
    case Kind::invalidResponse:
        //: %1 = the provider's name, %2 = what was wrong with it, a clause: "not an HTTP response"
        return QCoreApplication::translate("TranscriptionError", "Unexpected answer from %1: %2").arg(m_provider, m_detail);
    case Kind::transcriptionFailed:
        //: %1 = the provider's name, %2 = why, a clause
        return QCoreApplication::translate("TranscriptionError", "%1 couldn't transcribe the recording: %2").arg(m_provider, m_detail);
    case Kind::sliceTooLong:
        //: %1 = the provider's name, %2 = its own message, with the HTTP status ("504: The operation was aborted")
        return QCoreApplication::translate("TranscriptionError",
                                           "%1 couldn't take even a short part of the recording (%2). Try again later, "
                                           "or choose another model in Settings → Transcription.")
            .arg(m_provider, m_detail);
    }
    return {};
}

// Spelled exactly like the enumerators and not translated. A new Kind needs a line here as well as
// a sentence above: running past this switch is undefined behaviour, while localizedDescription()
// would merely return an empty text.
const char* TranscriptionError::caseName() const
{
    switch (m_kind) {
    case Kind::invalidAPIKey: return "invalidAPIKey";
    case Kind::audio: return "audio";
    case Kind::api: return "api";
    case Kind::invalidResponse: return "invalidResponse";
    case Kind::transcriptionFailed: return "transcriptionFailed";
    case Kind::sliceTooLong: return "sliceTooLong";
    }
    Q_UNREACHABLE();
}

} // namespace pm
