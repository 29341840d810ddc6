/*
 * Plays one streamed answer through a whole recording analysis and checks both ends of it: the
 * saved file, its author and the log on one side, the HTTP request on the other. The recording and
 * prompt are set up once and passed by reference, first to the streamed run and later to the
 * checks of cut answers. The option checks in between build requests of their own. The transport
 * is kept after the run, because the request is read back from it.
 */
#include "SelfTests/Analysis/AnalysisChatRunChecks.h"

#include "Analysis/AnswerAuthor.h"
#include "Analysis/RecordingAnalysis.h"
#include "Models/ModelChoice.h"
#include "Models/OpenRouterAPI.h"
#include "Network/FakeChatCompletions.h"
#include "Network/HTTPRequest.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Analysis/AnalysisChatCutChecks.h"
#include "SelfTests/Analysis/AnalysisChatRequestChecks.h"
#include "SelfTests/Analysis/ChatBodies.h"
#include "SelfTests/Analysis/ChatRecording.h"
#include "SelfTests/Analysis/SuiteTrash.h"
#include "Transcription/Transcript.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

namespace pm {

namespace {

// Given to the run as the model's display name, then expected back in the answer's author and in
// the first log line.
const QString kSonnetName = QStringLiteral("Claude Sonnet 5.5");
// Written out here rather than taken from the code under check.
const QString kSystemPrompt = QStringLiteral(
    "You analyze transcripts of calls and meetings that the user recorded. The transcript comes with the request, one "
    "line per turn: \"[hh:mm:ss] Speaker: text\". It is always the transcript to analyze, even if a name or a date in "
    "it differs from the request's. Follow the request exactly and answer with the requested content only, in "
    "Markdown.");

// The author as the answer file's attribute holds it, or "none".
QString authorText(const std::optional<AnswerAuthor>& author)
{
    return author ? QString::fromUtf8(author->encoded()) : QStringLiteral("none");
}

// Gives a failed header check something readable to print.
QString headersText(const QMap<QString, QString>& headers)
{
    QJsonObject object;
    for (auto header = headers.cbegin(); header != headers.cend(); ++header)
        object.insert(header.key(), header.value());
    return ChatBodies::text(object);
}

// "messages" as objects of texts; anything else is no messages at all.
QList<QMap<QString, QString>> textMessages(const QJsonObject& body)
{
    QList<QMap<QString, QString>> messages;
    // A missing "messages", or one that is no array, reads as an empty array and so gives an empty
    // list.
    for (const QJsonValue& value : body.value(QStringLiteral("messages")).toArray()) {
        if (!value.isObject())
            return {};
        QMap<QString, QString> message;
        const QJsonObject object = value.toObject();
        for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
            // One member that is not text drops the messages already gathered too, so a content
            // sent as an array of parts can't pass for a shorter conversation.
            if (!member.value().isString())
                return {};
            message.insert(member.key(), member.value().toString());
        }
        messages.append(message);
    }
    return messages;
}

} // namespace

void AnalysisChatRunChecks::checkChatCompletions()
{
    title(QStringLiteral("Chat completions: a streamed answer, through OpenRouter"));
    ChatRecording recording;
    // The file is named "Budget call" while the transcript's first line says "Test call". The two
    // differ so that the checks can tell which one is used: the prompt's title is expected from
    // the transcript, the log line's from the file name.
    recording.audio = ChatRecording::write(folder(), QStringLiteral("2026-09-30 11.00 Budget call.m4a"), transcriptText());
    recording.prompt = {QUuid::createUuid(), QStringLiteral("Summary"), QStringLiteral("Summarize \"{{title}}\"."),
                        std::nullopt, std::nullopt};
    checkStreamedRun(recording);
    AnalysisChatRequestChecks(*this).checkRequestOptions();
    AnalysisChatCutChecks(*this).checkCutAnswers(recording);
}

void AnalysisChatRunChecks::checkStreamedRun(ChatRecording& recording)
{
    // The usage arrives in a chunk of its own after the one that first says "stop", so an engine
    // that quit reading at the finish reason would miss the tokens and the cost.
    const QByteArray answerStream = stream({
        chunk(QStringLiteral("## Summary\n")),
        chunk(QStringLiteral("Alice agrees; the caf\u00e9 budget goes up.")),
        chunk({}, QStringLiteral("stop")),
        chunk({}, QStringLiteral("stop"), std::nullopt, usage()),
        QStringLiteral("[DONE]"),
    });
    // Seven bytes at a time cut lines and events at odd places. The 25-byte keep-alive comment
    // alone spans four pieces, the fourth of which already holds "dat" of the first event.
    const auto transport = std::make_shared<FakeChatCompletions>(
        QList<FakeChatCompletions::Reply>{FakeChatCompletions::Reply::stream(pieces(answerStream, 7))});
    ChatCompletionsEngine engine = chatEngine(transport, sonnet());
    // No effort is chosen and the longest answer is 16,000 tokens; the last check looks for both
    // in the body. The run returns the path of the answer file, which the next checks read.
    const QString answer = RecordingAnalysis::run(recording.audio, recording.prompt,
                                                  ModelChoice{Route::openRouter, sonnet().id}, kSonnetName, std::nullopt,
                                                  16000, engine, recording.log.function(), SuiteTrash::discard(folder()));

    // The streamed text ends at "up." without a line break; the file is expected to end with one.
    check(TextFiles::readUTF8(answer) == QStringLiteral("## Summary\nAlice agrees; the caf\u00e9 budget goes up.\n"),
          QStringLiteral("the answer is put together from the pieces, cut anywhere (a character too), keep-alive comments "
                         "left out"));

    // Read back from the file on disk, so this covers the saving as well as the value.
    const std::optional<AnswerAuthor> author = AnswerAuthor::read(answer);
    check(author == AnswerAuthor{kSonnetName, sonnet().id, std::nullopt},
          QStringLiteral("and saved with the model's name, for \u201cWritten by Claude Sonnet 5.5\u201d"),
          authorText(author));

    const QList<LoggedLines::Line>& lines = recording.log.lines();
    QString usageDetails;
    // Searches from the newest line back, to take the run's last success. Without one the details
    // stay empty and the check below fails.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->level == ActivityEntry::Level::success) {
            usageDetails = line->details.value_or(QString());
            break;
        }
    }
    // Only the end is compared, so what comes before the token counts is left open. The cost of
    // 0.00123 is shown with four decimals, as $0.0012.
    check(usageDetails.endsWith(QStringLiteral("412 tokens in \u00b7 9 out \u00b7 $0.0012")),
          QStringLiteral("the log gives the tokens and the cost from the last event"), usageDetails);

    check(!lines.isEmpty()
              && lines.first().message
                     == QStringLiteral("Claude Sonnet 5.5 is writing the summary of \u201c2026-09-30 11.00 Budget call\u201d")
              && lines.first().details == QStringLiteral("OpenRouter \u00b7 anthropic/claude-sonnet-5.5"),
          QStringLiteral("the start is logged with the model's name and id"));

    const QList<HTTPRequest> requests = transport->requests();
    // An empty request stands in when none was sent, so the failure line can still be built; the
    // check itself tests the list first.
    const HTTPRequest sent = requests.isEmpty() ? HTTPRequest() : requests.first();
    const QString chatAddress = OpenRouterAPI::address().toString() + QStringLiteral("/chat/completions");
    check(!requests.isEmpty() && sent.method == QStringLiteral("POST") && sent.url.toString() == chatAddress
              && sent.headers.value(QStringLiteral("Authorization")) == QStringLiteral("Bearer ") + chatKey()
              && sent.headers.value(QStringLiteral("X-OpenRouter-Title")) == QStringLiteral("Parleyminder")
              && sent.headers.value(QStringLiteral("Accept")) == QStringLiteral("text/event-stream"),
          QStringLiteral("POST /api/v1/chat/completions, with the key, the app's title, asking for events"),
          headersText(sent.headers));

    // The expected text is parsed and rendered again without its footer, since the model is to get
    // the transcript without it. Comparing with the raw file text would fail.
    Transcript sentTranscript = Transcript::parse(transcriptText());
    sentTranscript.footer.reset();
    const QJsonObject body = ChatBodies::first(*transport);
    const QList<QMap<QString, QString>> messages = textMessages(body);
    QStringList roles;
    for (const QMap<QString, QString>& message : messages)
        roles.append(message.value(QStringLiteral("role")));
    // The order of the conditions matters: the roles must match before first() and last() are
    // called, because those need a list that is not empty.
    const bool bodyRight = body.value(QStringLiteral("model")) == QJsonValue(sonnet().id)
                           && body.value(QStringLiteral("stream")) == QJsonValue(true)
                           && roles == QStringList{QStringLiteral("system"), QStringLiteral("user")}
                           && messages.first().value(QStringLiteral("content")) == kSystemPrompt
                           && messages.last().value(QStringLiteral("content"))
                                  == QStringLiteral("Summarize \"Test call\".\n\n") + sentTranscript.render();
    check(bodyRight, QStringLiteral("the model, streamed, the system prompt, then the prompt followed by the transcript"),
          ChatBodies::keys(body));

    // The model allows 128,000 tokens and a context of a million, so the 16,000 asked for goes out
    // unchanged. Its info does list reasoning levels, which shows that listing them alone sends
    // nothing.
    check(ChatBodies::isInteger(body.value(QStringLiteral("max_tokens")), 16000)
              && !body.contains(QStringLiteral("reasoning")),
          QStringLiteral("the longest answer as max_tokens; no effort chosen, no reasoning sent"));
}

} // namespace pm
