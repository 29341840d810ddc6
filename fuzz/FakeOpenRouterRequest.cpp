// A request body as the fake OpenRouter endpoint of the checks receives it: whatever the
// bytes, the fake answers (never throws) with a JSON error or a transcription, records the
// request only when it could read its audio, and leaves none of the audio behind. The same
// bytes, as the audio of a well-formed request, go through the clock recording's reader.

#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "Transcription/FakeOpenRouter.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>

namespace {

using pm::fuzz::check;

const QString kAddress = QStringLiteral("http://127.0.0.1:9/api/v1/audio/transcriptions");

void answer(pm::FakeOpenRouter& fake, const QByteArray& body)
{
    pm::HTTPRequest request;
    request.method = QStringLiteral("POST");
    request.url = QUrl(kAddress);
    request.body = pm::HTTPRequest::Body::fromData(body);
    const qsizetype before = fake.state().requests.size();
    const pm::HTTPResponse response = fake.send(request);
    check(QJsonDocument::fromJson(response.body).isObject(), "every answer is a JSON object");
    const bool recorded = fake.state().requests.size() == before + 1;
    check(recorded == (response.status == 200), "a request is recorded exactly when it is answered");
    check(QDir(pm::fuzz::scratchFolder()).isEmpty(), "no received audio is left behind");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pm::FakeOpenRouter::Behavior behavior;
    behavior.address = kAddress;
    pm::FakeOpenRouter fake(pm::fuzz::scratchFolder(), behavior);
    answer(fake, bytes);
    const QJsonObject audio{{QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())},
                            {QStringLiteral("format"), QStringLiteral("flac")}};
    answer(fake, QJsonDocument(QJsonObject{{QStringLiteral("input_audio"), audio}}).toJson());
    return 0;
}
