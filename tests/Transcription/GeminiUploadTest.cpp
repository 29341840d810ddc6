#include "Transcription/GeminiClient.h"

#include "GeminiTestAudio.h"
#include "GeminiTestKey.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Platform/FileError.h"
#include "Support/FakeGeminiServer.h"
#include "Support/FailureOf.h"
#include "Support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;
using test::failureOf;
using test::FakeGeminiServer;
using test::kGeminiKey;

namespace {

// A client that uploads through the real transport to the fake on a loopback server.
struct Uploading {
    // The fake gets no interaction answers, since these tests stop once the file is uploaded.
    explicit Uploading(FakeGeminiServer::Alter alter = {})
        : server(kGeminiKey, {}, {}, std::move(alter))
        , transport(std::make_shared<CurlTransport>(server.transportOptions(), nullptr, &watch))
        , client({.baseURL = QUrl(server.apiOrigin()),
                  .token = kGeminiKey,
                  .transport = transport,
                  .log = [this](ActivityEntry::Level, const QString& message,
                                const std::optional<QString>&) { log.append(message); },
                  .clock = &clock},
                 SliceFormat::aacMono16k, nullptr)
    {
    }

    // The host is part of each line because the two steps of an upload differ in it.
    QStringList paths() const
    {
        QStringList paths;
        for (const HTTPRequest& request : server.fake().state().requests)
            paths.append(request.method + ' ' + request.url.host() + request.url.path());
        return paths;
    }

    FakeGeminiServer server;
    NetworkPathWatch watch;
    ManualClock clock;
    // Appended without a lock, so it relies on upload() logging on the thread that called it. It
    // has to be declared before `client`, whose log callback writes to it.
    QStringList log;
    std::shared_ptr<CurlTransport> transport;
    GeminiClient client;
};

// A file that can't be opened gives an empty array, which then fails the comparison with the
// uploaded bytes.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(GeminiUpload, StartsResumablyThenStreamsTheFileToTheUploadAddressWithoutTheKey)
{
    Uploading uploading;
    const QString slice = test::geminiTestSlice();
    // Each "é" here is two code points, one character.
    QString name;
    QString first200;
    // Builds 250 characters, "a" and "é" in turn. The first 200 take 300 UTF-16 units (100 × 1 +
    // 100 × 2), so a cut at 200 units would keep too little and could part an "e" from its accent.
    for (int i = 0; i < 250; ++i) {
        name += i % 2 ? QStringLiteral("e\u0301") : QStringLiteral("a");
        if (i == 199)
            first200 = name;
    }
    const GeminiClient::UploadedFile file = uploading.client.upload(slice, name);

    const QString origin = uploading.server.apiOrigin();
    EXPECT_EQ(file, (GeminiClient::UploadedFile{"files/part-1", origin + "/v1beta/files/part-1", QString("ACTIVE"), {}}));
    const FakeGemini::State state = uploading.server.fake().state();
    ASSERT_EQ(state.requests.size(), 2);
    const HTTPRequest start = state.requests[0];
    EXPECT_EQ(start.method, "POST");
    EXPECT_EQ(start.url, QUrl(origin + "/upload/v1beta/files"));
    EXPECT_EQ(start.headers.value("x-goog-api-key"), kGeminiKey);
    EXPECT_EQ(start.headers.value("x-goog-upload-protocol"), "resumable");
    EXPECT_EQ(start.headers.value("x-goog-upload-command"), "start");
    EXPECT_EQ(start.headers.value("x-goog-upload-header-content-length"), QString::number(QFileInfo(slice).size()));
    EXPECT_EQ(start.headers.value("x-goog-upload-header-content-type"), "audio/m4a");
    EXPECT_EQ(start.headers.value("content-type"), "application/json");
    // A request without a body is read as an empty one, so the key checks below fail plainly
    // instead of dereferencing an empty optional.
    const QJsonObject body = QJsonDocument::fromJson(start.body.value_or(HTTPRequest::Body{}).data).object();
    EXPECT_EQ(body.keys(), QStringList{"file"});
    EXPECT_EQ(body.value("file").toObject().keys(), QStringList{"display_name"});
    EXPECT_EQ(body.value("file").toObject().value("display_name").toString(), first200);

    const HTTPRequest transfer = state.requests[1];
    EXPECT_EQ(transfer.method, "POST");
    EXPECT_EQ(transfer.url.toString(), QString("http://localhost:%1/uploads/1").arg(QUrl(origin).port()));
    EXPECT_EQ(transfer.headers.value("x-goog-upload-offset"), "0");
    EXPECT_EQ(transfer.headers.value("x-goog-upload-command"), "upload, finalize");
    // The address of this request was taken from the server's answer and may name another host, as
    // it does here, so the key must stay with the API's own origin.
    EXPECT_FALSE(transfer.headers.contains("x-goog-api-key"));
    ASSERT_TRUE(transfer.body);
    EXPECT_EQ(transfer.body->data, contents(slice));

    EXPECT_EQ(state.keyProblems, QStringList());
    ASSERT_EQ(state.uploads.size(), 1);
    EXPECT_TRUE(state.uploads[0].isMono16kAAC);
    EXPECT_TRUE(state.uploads[0].sizeMatches);
    // The tone has 16000 samples at 16 kHz. With 1 ms of tolerance even one extra AAC frame, 1024
    // samples or 64 ms, would be noticed.
    EXPECT_NEAR(state.uploads[0].duration, 1.0, 0.001);
}

TEST(GeminiUpload, TheStartAnswerMustNameAUsableUploadAddress)
{
    struct Case {
        const char* name;
        std::function<void(QMap<QString, QString>& headers)> change;
        std::optional<QString> failure;
        // 2 means the bytes were sent as well; 1 means the client gave up after the start, without
        // asking again.
        int requests;
    };
    const QString noAddress = "Unexpected answer from Gemini: the Files API didn't return an upload address";
    // Header names are case-insensitive in HTTP, so the mixed-case name must work like the
    // lower-case one. The last address lacks its closing bracket and can't be parsed, which counts
    // the same as having none.
    const Case cases[] = {
        {"in lower case", [](QMap<QString, QString>&) {}, std::nullopt, 2},
        {"in mixed case",
         [](QMap<QString, QString>& headers) { headers.insert("X-Goog-Upload-URL", headers.take("x-goog-upload-url")); },
         std::nullopt, 2},
        {"missing", [](QMap<QString, QString>& headers) { headers.remove("x-goog-upload-url"); }, noAddress, 1},
        {"not an address", [](QMap<QString, QString>& headers) { headers.insert("x-goog-upload-url", "http://[::1"); },
         noAddress, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Uploading uploading([&](const HTTPRequest& request, FakeGemini::Answer& answer) {
            if (request.url.path() == "/upload/v1beta/files")
                c.change(answer.response.headers);
        });
        EXPECT_EQ(failureOf([&] { uploading.client.upload(test::geminiTestSlice(), "slice"); }), c.failure);
        EXPECT_EQ(uploading.server.fake().state().requests.size(), c.requests);
    }
}

TEST(GeminiUpload, AFailedTransferStartsTheWholeExchangeAgain)
{
    std::atomic<int> transfers = 0;
    Uploading uploading([&](const HTTPRequest& request, FakeGemini::Answer& answer) {
        // The host is tested first, so only transfers raise the counter and the first of them gets
        // the 503. The counter is atomic because the fake's callback need not run on the test's
        // thread.
        if (request.url.host() == "localhost" && ++transfers == 1)
            answer.response = FakeGemini::error(503, "The service is unavailable");
    });
    const GeminiClient::UploadedFile file = uploading.client.upload(test::geminiTestSlice(), "slice");
    // The second start was given a new address, /uploads/2, and with it a new file name; the
    // result must come from that exchange and not from the failed one.
    EXPECT_EQ(file.name, "files/part-2");
    EXPECT_EQ(uploading.paths(), (QStringList{"POST 127.0.0.1/upload/v1beta/files", "POST localhost/uploads/1",
                                              "POST 127.0.0.1/upload/v1beta/files", "POST localhost/uploads/2"}));
    EXPECT_EQ(uploading.clock.sleeps(), QList<double>{2});
    EXPECT_EQ(uploading.log, QStringList{"Uploading the audio failed (503 The service is unavailable); retrying in 2 s"});
}

TEST(GeminiUpload, AFileWhoseSizeCantBeReadIsNeverAnnounced)
{
    Uploading uploading;
    const QString missing = QDir::temp().filePath("no-such-slice.m4a");
    // The size belongs in the start request, so it has to be read first. The failure then surfaces
    // as a FileError and nothing has been sent.
    EXPECT_THROW(uploading.client.upload(missing, "slice"), FileError);
    EXPECT_TRUE(uploading.server.fake().state().requests.isEmpty());
}
