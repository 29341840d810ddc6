/*
 * Passes each request to the in-process fake and sleeps on the calling thread for as long as the
 * answer asks before returning it.
 */
#include "Transcription/FakeGeminiTransport.h"

#include "Core/AppInfo.h"
#include "Foundation/Clock.h"

#include <QUrl>

namespace pm {

FakeGeminiTransport::FakeGeminiTransport(QString key, QMap<int, QByteArray> answers, FakeGemini::Behavior behavior)
    : m_fake(std::move(key), std::move(answers), std::move(behavior), QUrl(QLatin1String(AppInfo::kGeminiOrigin)),
             QUrl(QLatin1String(kUploadOrigin)))
{
}

HTTPResponse FakeGeminiTransport::send(const HTTPRequest& request)
{
    FakeGemini::Answer answer = m_fake.answer(request);
    // The hold is in milliseconds and sleep() takes seconds: 1500 becomes 1.5.
    if (answer.holdMilliseconds > 0)
        Clock::system().sleep(answer.holdMilliseconds / 1000.0);
    return std::move(answer.response);
}

} // namespace pm
