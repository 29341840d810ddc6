#pragma once
// A stand-in for Gemini's Files and Interactions APIs for the checks: it answers each
// request of the Gemini speech engine from a script of interaction answers, misbehaves as
// told, checks that the key goes to the API and never with the audio, and records what it
// received. Request in, answer out; the tests serve it over a loopback server and the
// self-checks in-process (FakeGeminiTransport), its API on one host and its upload addresses on
// another. Any thread, several requests at once.

#include "Network/HTTPRequest.h"
#include "Network/HTTPResponse.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <mutex>
#include <optional>

namespace pm {

class FakeGemini {
public:
    struct Behavior {
        bool processingFirst = false;     // upload 1 reports "PROCESSING" until its file is read
        QSet<int> failingFirstAttempt;    // parts whose first transcription request gets 503
        QSet<int> rateLimitedFirstAttempt;  // parts whose first transcription request gets 429
        QSet<int> pending;                // parts answered "in_progress", finished only by a poll
        std::optional<int> hanging;       // a part whose transcription requests are held for 60 s
    };

    struct Upload {
        double duration = 0;        // seconds
        bool isMono16kAAC = false;  // one channel, exactly 16 kHz, AAC
        bool sizeMatches = false;   // the size declared at the start equals the bytes received

        // "200.00 s", with " (wrong format)" and " (wrong size)" where they apply.
        QString description() const;
        bool operator==(const Upload&) const = default;
    };

    struct State {
        QList<HTTPRequest> requests;     // every request, in arrival order
        QMap<int, QString> declaredSizes;  // by upload number
        QList<Upload> uploads;           // completed uploads, in completion order
        QStringList deleted;             // "files/part-<n>", in order
        QMap<int, int> attempts;         // transcription requests by part
        QList<QByteArray> transcriptionBodies;
        QStringList keyProblems;         // "<method> <url>" of each request with a wrong, missing or misplaced key
    };

    struct Answer {
        HTTPResponse response;
        int holdMilliseconds = 0;  // how long the server holds the answer back
    };

    // apiOrigin and uploadOrigin differ in their host ("http://127.0.0.1:<port>" and
    // "http://localhost:<port>"), so a key sent with the audio is noticed.
    FakeGemini(QString key, QMap<int, QByteArray> answers, Behavior behavior, QUrl apiOrigin, QUrl uploadOrigin);

    Answer answer(const HTTPRequest& request);

    State state() const;
    int transcriptionAttempts(int part) const;

    // An error answer in Google's format: {"error": {code, message, status, details}}.
    static HTTPResponse error(int status, const QString& message, const std::optional<QString>& reason = std::nullopt,
                              const std::optional<QString>& retryDelay = std::nullopt);
    // The file resource the fake describes its files with.
    QByteArray file(const QString& name, const QString& state) const;

private:
    void checkKey(const HTTPRequest& request);
    Answer route(const HTTPRequest& request);
    Answer startUpload(const HTTPRequest& request);
    Answer receiveUpload(const HTTPRequest& request);
    Answer transcribe(const HTTPRequest& request);
    Answer interaction(int part) const;
    QJsonObject resource(const QString& name, const QString& state) const;

    const QString m_key;
    const QMap<int, QByteArray> m_answers;
    const Behavior m_behavior;
    const QUrl m_apiOrigin;
    const QUrl m_uploadOrigin;
    mutable std::mutex m_mutex;  // guards m_state only; never held while answering
    State m_state;
};

} // namespace pm
