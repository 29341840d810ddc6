#pragma once
// FakeGemini served in-process: a transport whose every request the fake answers, its API at
// Gemini's own origin and its upload addresses at https://uploads.example.test. An answer the
// fake holds back is held here by a cancellable sleep, so a cancel of the calling task ends the
// hold at once. Owns the fake; any thread, several requests at once.

#include "Network/HTTPTransport.h"
#include "Transcription/FakeGemini.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace pm {

class FakeGeminiTransport : public HTTPTransport {
public:
    static constexpr char kUploadOrigin[] = "https://uploads.example.test";

    FakeGeminiTransport(QString key, QMap<int, QByteArray> answers, FakeGemini::Behavior behavior = {});

    // The fake's answer, after its hold; throws CancellationError when the task is cancelled
    // during the hold.
    HTTPResponse send(const HTTPRequest& request) override;

    FakeGemini& fake() { return m_fake; }
    const FakeGemini& fake() const { return m_fake; }

private:
    FakeGemini m_fake;
};

} // namespace pm
