/*
 * Reads one JSON answer into a GeminiInteraction and turns an ended one into a slice's text and
 * words. decode parses the body, then a chain of small readers, from interaction down to
 * annotation, builds the nested values through GeminiObject, which hides how the keys are spelled.
 * A missing member stays empty at this stage; a DecodingError from any level is reworded by
 * decode. transcription judges the status before it gathers text. It doesn't refuse a running
 * interaction by its status, so isRunning has to be asked first.
 */
#include "Transcription/GeminiInteraction.h"

#include "Foundation/JSONRecord.h"
#include "Foundation/NumberParsing.h"
#include "Foundation/Trimming.h"
#include "Network/HTTPFailure.h"
#include "Transcription/GeminiClientFailures.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

namespace pm {

namespace {

// The camel-case name of a snake_case key: "start_offset" is "startOffset"; leading and
// trailing underscores stay, a key without inner underscores is kept as it is.
QString camelCase(const QString& key)
{
    qsizetype first = 0;
    while (first < key.size() && key.at(first) == QLatin1Char('_'))
        ++first;
    // An empty key or one of underscores alone ends here. The backward scan below relies on
    // finding another character and would otherwise run past the front.
    if (first == key.size())
        return key;
    qsizetype last = key.size() - 1;
    while (key.at(last) == QLatin1Char('_'))
        --last;
    // Inner runs of underscores count as one, so "_start__offset_" gives the words "start" and
    // "offset" and comes out as "_startOffset_".
    const QStringList words = key.mid(first, last - first + 1).split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (words.size() == 1)
        return key;
    QString joined = words.first();
    for (qsizetype i = 1; i < words.size(); ++i)
        joined += words.at(i).left(1).toUpper() + words.at(i).mid(1).toLower();
    return key.left(first) + joined + key.mid(last + 1);
}

// One object of the answer read as a JSONRecord, its members asked for by camel-case name
// however the answer spelled them; faults name the key as the answer spelled it.
class GeminiObject {
public:
    explicit GeminiObject(JSONRecord record)
        : m_record(std::move(record))
    {
        // Indexed once for each object, so a lookup needs no second pass over the keys. If two
        // keys share a camel-case name, the one met last replaces the other.
        for (auto it = m_record.object().begin(); it != m_record.object().end(); ++it)
            m_keys.insert(camelCase(it.key()), it.key());
    }

    std::optional<QString> string(const QString& name) const { return m_record.string(key(name)); }

    template <typename T>
    std::optional<QList<T>> list(const QString& name, T (*read)(const GeminiObject&)) const
    {
        // Each element gets its own GeminiObject and so its own key index: the spelling may differ
        // from one level, or one element, to the next.
        return m_record.eachRecord(key(name), [&](const JSONRecord& record) { return read(GeminiObject(record)); });
    }

    // A number of seconds, or a text such as "0.100s" or "12"; anything else reads as none
    // and never fails the answer.
    std::optional<double> seconds(const QString& name) const
    {
        const QJsonValue found = m_record.value(key(name));
        if (found.isDouble())
            return found.toDouble();
        if (!found.isString())
            return std::nullopt;
        QString text = found.toString();
        if (text.endsWith(QLatin1Char('s')))
            text.chop(1);
        return NumberParsing::parseDouble(text);
    }

private:
    // A name the answer doesn't have is looked up as it stands, so the record sees it as an
    // ordinary missing member.
    QString key(const QString& name) const { return m_keys.value(name, name); }

    JSONRecord m_record;
    QHash<QString, QString> m_keys;  // camel-case name → the answer's key
};

GeminiInteraction::Annotation annotation(const GeminiObject& object)
{
    // The values fill the struct by position, in the order the header declares them. Three texts
    // and then two numbers stand side by side, so swapping two of a kind would still compile.
    return {object.string(QStringLiteral("type")), object.string(QStringLiteral("text")),
            object.string(QStringLiteral("speaker")), object.seconds(QStringLiteral("startOffset")),
            object.seconds(QStringLiteral("endOffset"))};
}

GeminiInteraction::Content content(const GeminiObject& object)
{
    return {object.string(QStringLiteral("type")), object.string(QStringLiteral("text")),
            object.list(QStringLiteral("annotations"), &annotation)};
}

GeminiInteraction::Step step(const GeminiObject& object)
{
    return {object.string(QStringLiteral("type")), object.list(QStringLiteral("content"), &content)};
}

GeminiInteraction::Problem problem(const GeminiObject& object)
{
    return {object.string(QStringLiteral("message"))};
}

GeminiInteraction interaction(const GeminiObject& object)
{
    GeminiInteraction read;
    read.id = object.string(QStringLiteral("id"));
    read.status = object.string(QStringLiteral("status"));
    read.steps = object.list(QStringLiteral("steps"), &step);
    read.outputs = object.list(QStringLiteral("outputs"), &content);
    read.errors = object.list(QStringLiteral("errors"), &problem);
    return read;
}

bool isOneOf(const std::optional<QString>& value, const char* first, const char* second)
{
    // An absent status matches neither name, so such an interaction counts as neither running nor
    // incomplete.
    return value && (*value == QLatin1String(first) || *value == QLatin1String(second));
}

// Absent counts as the kind asked for.
bool isKind(const std::optional<QString>& type, const char* kind)
{
    return !type || *type == QLatin1String(kind);
}

QString firstProblem(const std::optional<QList<GeminiInteraction::Problem>>& errors)
{
    // Problems without a message are passed over, and the first that has one is used. The fallback
    // text below serves both a missing list and a list without messages.
    for (const GeminiInteraction::Problem& problem : errors.value_or(QList<GeminiInteraction::Problem>())) {
        if (problem.message)
            return HTTPFailure::serviceWords(*problem.message);
    }
    return QCoreApplication::translate("Gemini", "no reason given");
}

} // namespace

GeminiInteraction GeminiInteraction::decode(const QByteArray& data)
{
    try {
        // The readers run inside the try along with the parse, so a member of the wrong kind deep
        // inside a step is reported the same way as a body that isn't JSON.
        return interaction(GeminiObject(JSONRecord::parse(data, JSONRecord::Wording::curlyKeys)));
    } catch (const DecodingError& unreadable) {
        //: %1 = what couldn't be read, a clause: "“steps” isn't a list"
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the transcription couldn't be read (%1)")
                                                   .arg(unreadable.localizedDescription()));
    }
}

bool GeminiInteraction::isRunning() const
{
    return isOneOf(status, "in_progress", "queued");
}

bool GeminiInteraction::isIncomplete() const
{
    return isOneOf(status, "incomplete", "budget_exceeded");
}

SliceTranscription GeminiInteraction::transcription() const
{
    // Only these three statuses throw. An absent status goes on to the text, and so does
    // "incomplete": the part that exists is returned, and isIncomplete is how a caller learns that
    // it is only a part.
    if (status == QLatin1String("failed"))
        throw GeminiClientFailures::transcriptionFailed(firstProblem(errors));
    if (status == QLatin1String("cancelled"))
        throw GeminiClientFailures::transcriptionFailed(QCoreApplication::translate("Gemini", "the request was cancelled on Gemini's side"));
    if (status == QLatin1String("requires_action"))
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the interaction is waiting for input"));

    // Gathered in answer order, steps before outputs, because this order becomes the order of the
    // text and of the words. Steps of another type than the model's output contribute nothing.
    QList<Content> contents;
    for (const Step& step : steps.value_or(QList<Step>())) {
        if (isKind(step.type, "model_output"))
            contents += step.content.value_or(QList<Content>());
    }
    contents += outputs.value_or(QList<Content>());

    QStringList pieces;
    SliceTranscription answer;
    for (const Content& content : std::as_const(contents)) {
        if (!isKind(content.type, "text") || !content.text)
            continue;
        pieces.append(*content.text);
        // Words are taken only from contents whose text was taken too, so the words never cover a
        // passage that is missing from the text.
        for (const Annotation& annotation : content.annotations.value_or(QList<Annotation>())) {
            if (!isKind(annotation.type, "word_info") || !annotation.text)
                continue;
            const QString word = Trimming::trimmed(*annotation.text, &Trimming::isWhiteSpace);
            // A word of nothing but white space is dropped from the timed words; the text is
            // unaffected, since it comes from the content and not from its annotations.
            if (!word.isEmpty())
                answer.words.append({word, annotation.speaker, annotation.startOffset, annotation.endOffset});
        }
    }
    // An empty text is a silent part; no text at all is an answer that lost the transcript.
    if (pieces.isEmpty())
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the answer has no text"));
    // Pieces are put on lines of their own: "Hello" and "there" give two lines, while a single
    // empty piece gives an empty text and no error.
    answer.text = pieces.join(QLatin1Char('\n'));
    return answer;
}

} // namespace pm
