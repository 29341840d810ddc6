#pragma once
// A stand-in for OpenRouter's transcription endpoint for the checks: it reads which stretch
// of the clock recording each request carries, answers the scripted call's lines heard in
// it, refuses formats, fields, word times and long parts as told, checks the key and the
// title header, and records what it received and how many requests it answered at once.
// Request in, answer out: served over a loopback server or in-process (FakeOpenRouterTransport).
// Owns the received audio while a request is answered; any thread, several requests at once.

#include "Network/HTTPRequest.h"
#include "Network/HTTPResponse.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace pm {

class FakeOpenRouter {
public:
    // The key the fake expects as the Bearer token.
    static constexpr char kKey[] = "qd-vu-mock-case-7h2k";

    enum class Answer { words, segments, text };

    struct Behavior {
        Answer answer = Answer::words;
        QMap<QString, QString> refusedFields;  // top-level field → the 400's message
        QSet<QString> refusedFormats;          // answered "Unsupported audio format: <format>"
        QSet<QString> unexplainedFormats;      // answered a bare "Provider returned 400"
        bool unexplainedWordTimes = false;     // word granularity gets a bare 400
        std::optional<double> longestAudio;    // seconds; a longer part times out (504)
        bool outOfOrder = false;               // later parts of the call are answered first
        int partsAtOnce = 0;                   // with outOfOrder: answers wait (10 s at most) until
                                               // this many are under way, however slowly they came
        bool hangs = false;                    // answers are held until cancelled, 10 min at most
        int refusedTogether = 0;               // refusals wait (10 s at most) until this many
                                               // requests have been under way at once
        int answeredTogether = 0;              // answers wait (10 s at most) until this many
                                               // requests have been under way at once
        std::optional<double> heldPart;        // the refusals of the part whose audio starts at this
                                               // second wait (10 s at most) until stop()
        QString address;                       // the only URL taken
        bool zeroRetentionRefusal = false;     // every request gets the zero-retention 404
    };

    struct Sent {
        QJsonObject fields;  // the request's object, "input_audio" holding only its "format"
        QString format;
        double audioStart = 0;  // seconds of the clock recording
        double duration = 0;    // frames ÷ sample rate
        bool isMono16k = false;
        bool isFLAC = false;

        bool operator==(const Sent&) const = default;
    };

    struct State {
        QList<Sent> requests;   // read as far as their audio, in arrival order
        QList<double> order;    // the audio start of each successful answer, as answered
        QStringList issues;     // "no key", "no title"
        int now = 0;            // requests being answered at this moment
        int most = 0;           // the most requests answered at once
    };

    // folder: where received audio is written while a request is answered.
    FakeOpenRouter(QString folder, Behavior behavior);

    // Blocks the calling thread while an answer is held; stop() ends every hold. A hold also
    // ends when the calling task is cancelled: the request is no longer under way and
    // CancellationError is thrown.
    HTTPResponse send(const HTTPRequest& request);
    // Ends the holds of answers under way and of those to come.
    void stop();

    State state() const;

    // The successful answer for a part that starts at `from` seconds of the call.
    QJsonObject answer(double from, double duration) const;
    // {"error": {"code": status, "message": message}}
    static HTTPResponse error(int status, const QString& message);

private:
    // The refusal the behaviour calls for, after holding a hanging answer.
    std::optional<HTTPResponse> refusal(const Sent& sent);
    // Holds a refusal as refusedTogether and heldPart ask.
    void holdRefusal(const Sent& sent);
    HTTPResponse answered(const Sent& sent);
    void record(const Sent& sent, const HTTPRequest& request);
    // Waits up to the milliseconds, or until stop(); counts as the answer's time. Throws
    // CancellationError when the calling task is cancelled meanwhile.
    void hold(int milliseconds);
    void waitUntilUnderWay(int requests);
    // Waits as waitUntil() does until this many requests have been under way at once.
    void waitUntilTogether(int requests);
    // Waits up to 10 s until the condition holds or stop(); throws CancellationError as hold() does.
    void waitUntil(const std::function<bool()>& condition);

    const QString m_folder;
    const Behavior m_behavior;
    mutable std::mutex m_mutex;  // guards what follows; never held while answering
    std::condition_variable_any m_stopped;
    bool m_stopping = false;
    State m_state;
};

} // namespace pm
