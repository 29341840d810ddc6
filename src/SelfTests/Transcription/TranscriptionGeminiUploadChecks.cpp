/*
 * Drives the Gemini client's upload, wait and deletion against scripted transports and then
 * inspects the requests they recorded. Each script picks its answer by the request's index, so the
 * order of the client's calls decides what it is told. checkUpload runs three clients in turn: one
 * whose file becomes active, one whose file fails, and one whose deletion is refused.
 */
#include "SelfTests/Transcription/TranscriptionGeminiUploadChecks.h"

#include "Core/AppInfo.h"
#include "Network/MockTransport.h"
#include "Network/RequestHeader.h"
#include "Platform/TextFiles.h"
#include "Transcription/FakeGemini.h"
#include "Transcription/GeminiClient.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {

// The session addresses lie outside the API's origin, so a request that reaches one shows that the
// client took the address from the answer.
const QString kFirstSession = QStringLiteral("https://uploads.example.test/session/1");
const QString kSecondSession = QStringLiteral("https://uploads.example.test/session/2");
const QString kUploadedURI = QStringLiteral("https://files.example.test/up1");

HTTPResponse jsonAnswer(const QJsonObject& object)
{
    return MockTransport::response(200, QJsonDocument(object).toJson(QJsonDocument::Compact),
                                   {{QStringLiteral("content-type"), QStringLiteral("application/json")}});
}

// The upload address travels in a header and the body stays empty, so the client has to read the
// header.
HTTPResponse sessionAnswer(const QString& address)
{
    return MockTransport::response(200, {}, {{QStringLiteral("x-goog-upload-url"), address}});
}

// The bare file object, as the status requests return it. The answer to the uploaded bytes wraps
// it under "file" instead, so both shapes get read.
QJsonObject uploadedFile(const QString& state)
{
    return {{QStringLiteral("name"), QStringLiteral("files/up1")},
            {QStringLiteral("uri"), kUploadedURI},
            {QStringLiteral("state"), state}};
}

// The upload answered, then the file reported processing twice before it is active.
HTTPResponse uploadScript(const HTTPRequest&, int index)
{
    // Index 0 answers the start, 1 the bytes and 2 the first status request. Everything later gets
    // ACTIVE, so a client that asks too often still finishes and is caught by the count of
    // requests.
    switch (index) {
    case 0: return sessionAnswer(kFirstSession);
    case 1: {
        QJsonObject file = uploadedFile(QStringLiteral("PROCESSING"));
        file.insert(QStringLiteral("mimeType"), QStringLiteral("audio/m4a"));
        return jsonAnswer({{QStringLiteral("file"), file}});
    }
    case 2: return jsonAnswer(uploadedFile(QStringLiteral("PROCESSING")));
    default: return jsonAnswer(uploadedFile(QStringLiteral("ACTIVE")));
    }
}

// The failure already arrives in the answer to the bytes, and any later request would get it
// again.
HTTPResponse failingFileScript(const HTTPRequest&, int index)
{
    if (index == 0)
        return sessionAnswer(kSecondSession);
    const QJsonObject error{{QStringLiteral("code"), 3}, {QStringLiteral("message"), QStringLiteral("Unsupported audio")}};
    return jsonAnswer({{QStringLiteral("file"),
                        QJsonObject{{QStringLiteral("name"), QStringLiteral("files/bad")},
                                    {QStringLiteral("state"), QStringLiteral("FAILED")},
                                    {QStringLiteral("error"), error}}}});
}

// Checks that the given headers are present with exactly these values. Further headers on the
// request are ignored.
bool hasHeaders(const HTTPRequest& request, const QMap<QString, QString>& headers)
{
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (request.headers.value(it.key()) != it.value())
            return false;
    }
    return true;
}

} // namespace

void TranscriptionGeminiUploadChecks::checkUpload()
{
    const QString audio = QDir(folder()).filePath(QStringLiteral("upload.m4a"));
    // The length matters, not the content: these 1234 bytes must come back as the declared size in
    // the start request.
    TextFiles::writeBytesAtomically(audio, QByteArray(1234, 7));

    auto log = std::make_shared<Recorder<LogLine>>();
    const auto uploadTransport = std::make_shared<MockTransport>(uploadScript);
    const std::shared_ptr<GeminiClient> uploader = client(uploadTransport, log);
    // The file returned by the upload goes straight into the wait, so the result is the file as
    // last reported.
    const auto uploaded = waitFor(kTimeout, [uploader, audio] {
        return uploader->waitUntilActive(uploader->upload(audio, QStringLiteral("Test upload")));
    });
    const QList<HTTPRequest> sent = uploadTransport->requests();

    // value() returns a default request when nothing was sent, so the body can be examined before
    // the check itself tests for an empty list.
    const HTTPRequest start = sent.value(0);
    const QJsonObject startBody = start.body ? QJsonDocument::fromJson(start.body->data).object() : QJsonObject();
    check(!sent.isEmpty() && start.url.toString() == QLatin1String(AppInfo::kGeminiOrigin) + QStringLiteral("/upload/v1beta/files")
               && hasHeaders(start, {{QStringLiteral("X-Goog-Upload-Protocol"), QStringLiteral("resumable")},
                                     {QStringLiteral("X-Goog-Upload-Command"), QStringLiteral("start")},
                                     {QStringLiteral("X-Goog-Upload-Header-Content-Length"), QStringLiteral("1234")},
                                     {QStringLiteral("X-Goog-Upload-Header-Content-Type"), QStringLiteral("audio/m4a")}})
               && startBody.value(QStringLiteral("file")).toObject().value(QStringLiteral("display_name"))
                   == QLatin1String("Test upload"),
           QStringLiteral("upload: resumable start with the size, type and display name"));

    // Offset 0 together with "upload, finalize" means that the whole file goes in one request. The
    // key must be missing because this address came from an answer and is not the API's own.
    const HTTPRequest bytes = sent.value(1);
    check(sent.size() > 1 && bytes.url.toString() == kFirstSession
               && hasHeaders(bytes, {{QStringLiteral("X-Goog-Upload-Offset"), QStringLiteral("0")},
                                     {QStringLiteral("X-Goog-Upload-Command"), QStringLiteral("upload, finalize")}})
               && !requestHeader(bytes, QStringLiteral("x-goog-api-key")),
           QStringLiteral("upload: bytes sent to the upload address, without the key"));
    // Compares with a body made from the file's path, so a body made from bytes in memory is not
    // what is expected here.
    check(sent.size() > 1 && bytes.body && *bytes.body == HTTPRequest::Body::fromFile(audio),
           QStringLiteral("upload: the file is streamed from disk"));
    // Four requests: start, bytes, a status still PROCESSING and a status ACTIVE. The size is
    // tested before sent[2] is read, which keeps the index in range.
    check(uploaded.succeeded() && uploaded.value->uri == kUploadedURI && sent.size() == 4
               && sent[2].method == QLatin1String("GET") && sent[2].url.path() == QLatin1String("/v1beta/files/up1"),
           QStringLiteral("upload: GET /v1beta/files/up1 until ACTIVE"),
           [&] { return QStringLiteral("%1 requests").arg(sent.size()); });

    const std::shared_ptr<GeminiClient> failing = client(std::make_shared<MockTransport>(failingFileScript), log);
    const QString failed = describe(waitFor(kTimeout, [failing, audio] {
        return failing->waitUntilActive(failing->upload(audio, QStringLiteral("x")));
    }));
    // The service's message ends up in the parentheses, while its code 3 is not shown.
    check(failed == QLatin1String("transcriptionFailed(Gemini couldn't process the uploaded audio (Unsupported audio))"),
           QStringLiteral("upload: a FAILED file is reported"), [&] { return failed; });

    // Every request is refused, so success below means that the client kept the error to itself.
    // The check looks at the first request only and leaves open how many follow.
    const auto deletionTransport = std::make_shared<MockTransport>(
        [](const HTTPRequest&, int) { return FakeGemini::error(500, QStringLiteral("Internal error")); });
    const std::shared_ptr<GeminiClient> deleter = client(deletionTransport, log);
    const auto deleted = waitFor(kTimeout, [deleter] { deleter->deleteFile(QStringLiteral("files/up1")); });
    const QList<HTTPRequest> deletions = deletionTransport->requests();
    check(deleted.succeeded() && !deletions.isEmpty() && deletions.first().method == QLatin1String("DELETE")
               && deletions.first().url.path() == QLatin1String("/v1beta/files/up1"),
           QStringLiteral("delete: DELETE /v1beta/files/up1, failures ignored"));
}

} // namespace pm
