#include "Transcription/GeminiInteraction.h"

#include "Foundation/NumberParsing.h"
#include "Foundation/Trimming.h"
#include "Network/HTTPFailure.h"
#include "Transcription/GeminiClientFailures.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {

// Why an answer couldn't be read, in words that fill the parentheses of the error.
struct Unreadable {
    QString why;
};

// The camel-case name of a snake_case key: "start_offset" is "startOffset"; leading and
// trailing underscores stay, a key without inner underscores is kept as it is.
QString camelCase(const QString& key)
{
    qsizetype first = 0;
    while (first < key.size() && key.at(first) == QLatin1Char('_'))
        ++first;
    if (first == key.size())
        return key;
    qsizetype last = key.size() - 1;
    while (key.at(last) == QLatin1Char('_'))
        --last;
    const QStringList words = key.mid(first, last - first + 1).split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (words.size() == 1)
        return key;
    QString joined = words.first();
    for (qsizetype i = 1; i < words.size(); ++i)
        joined += words.at(i).left(1).toUpper() + words.at(i).mid(1).toLower();
    return key.left(first) + joined + key.mid(last + 1);
}

// One JSON object's members under their camel-case names, with the key the answer used.
class Members {
public:
    explicit Members(const QJsonObject& object)
    {
        for (auto it = object.begin(); it != object.end(); ++it)
            m_members.insert(camelCase(it.key()), {it.key(), it.value()});
    }

    // Absent or null: none.
    std::optional<QJsonValue> value(const QString& name) const
    {
        const auto it = m_members.find(name);
        if (it == m_members.end() || it->second.isNull())
            return std::nullopt;
        return it->second;
    }

    QString key(const QString& name) const { return m_members.value(name).first; }

    std::optional<QString> string(const QString& name) const
    {
        const std::optional<QJsonValue> found = value(name);
        if (!found)
            return std::nullopt;
        if (!found->isString())
            //: %1 = a key of Gemini's answer
            throw Unreadable{QCoreApplication::translate("Gemini", "“%1” isn't text").arg(key(name))};
        return found->toString();
    }

    template <typename T>
    std::optional<QList<T>> list(const QString& name, T (*read)(const Members&)) const
    {
        const std::optional<QJsonValue> found = value(name);
        if (!found)
            return std::nullopt;
        if (!found->isArray())
            //: %1 = a key of Gemini's answer
            throw Unreadable{QCoreApplication::translate("Gemini", "“%1” isn't a list").arg(key(name))};
        QList<T> items;
        for (const QJsonValue& item : found->toArray()) {
            if (!item.isObject())
                //: %1 = a key of Gemini's answer
                throw Unreadable{
                    QCoreApplication::translate("Gemini", "“%1” holds something other than objects").arg(key(name))};
            items.append(read(Members(item.toObject())));
        }
        return items;
    }

    // A number of seconds, or a text such as "0.100s" or "12"; anything else reads as none
    // and never fails the answer.
    std::optional<double> seconds(const QString& name) const
    {
        const std::optional<QJsonValue> found = value(name);
        if (found && found->isDouble())
            return found->toDouble();
        if (!found || !found->isString())
            return std::nullopt;
        QString text = found->toString();
        if (text.endsWith(QLatin1Char('s')))
            text.chop(1);
        return NumberParsing::parseDouble(text);
    }

private:
    QHash<QString, std::pair<QString, QJsonValue>> m_members;
};

GeminiInteraction::Annotation annotation(const Members& members)
{
    return {members.string(QStringLiteral("type")), members.string(QStringLiteral("text")),
            members.string(QStringLiteral("speaker")), members.seconds(QStringLiteral("startOffset")),
            members.seconds(QStringLiteral("endOffset"))};
}

GeminiInteraction::Content content(const Members& members)
{
    return {members.string(QStringLiteral("type")), members.string(QStringLiteral("text")),
            members.list(QStringLiteral("annotations"), &annotation)};
}

GeminiInteraction::Step step(const Members& members)
{
    return {members.string(QStringLiteral("type")), members.list(QStringLiteral("content"), &content)};
}

GeminiInteraction::Problem problem(const Members& members)
{
    return {members.string(QStringLiteral("message"))};
}

GeminiInteraction interaction(const Members& members)
{
    GeminiInteraction read;
    read.id = members.string(QStringLiteral("id"));
    read.status = members.string(QStringLiteral("status"));
    read.steps = members.list(QStringLiteral("steps"), &step);
    read.outputs = members.list(QStringLiteral("outputs"), &content);
    read.errors = members.list(QStringLiteral("errors"), &problem);
    return read;
}

bool isOneOf(const std::optional<QString>& value, const char* first, const char* second)
{
    return value && (*value == QLatin1String(first) || *value == QLatin1String(second));
}

// Absent counts as the kind asked for.
bool isKind(const std::optional<QString>& type, const char* kind)
{
    return !type || *type == QLatin1String(kind);
}

QString firstProblem(const std::optional<QList<GeminiInteraction::Problem>>& errors)
{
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
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(data, &error);
        if (error.error != QJsonParseError::NoError)
            throw Unreadable{QCoreApplication::translate("Gemini", "it isn't JSON: %1").arg(error.errorString())};
        if (!document.isObject())
            throw Unreadable{QCoreApplication::translate("Gemini", "it isn't a JSON object")};
        return interaction(Members(document.object()));
    } catch (const Unreadable& unreadable) {
        //: %1 = what couldn't be read, a clause: "“steps” isn't a list"
        throw GeminiClientFailures::unexpected(
            QCoreApplication::translate("Gemini", "the transcription couldn't be read (%1)").arg(unreadable.why));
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
    if (status == QLatin1String("failed"))
        throw GeminiClientFailures::transcriptionFailed(firstProblem(errors));
    if (status == QLatin1String("cancelled"))
        throw GeminiClientFailures::transcriptionFailed(QCoreApplication::translate("Gemini", "the request was cancelled on Gemini's side"));
    if (status == QLatin1String("requires_action"))
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the interaction is waiting for input"));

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
        for (const Annotation& annotation : content.annotations.value_or(QList<Annotation>())) {
            if (!isKind(annotation.type, "word_info") || !annotation.text)
                continue;
            const QString word = Trimming::trimmed(*annotation.text, &Trimming::isWhiteSpace);
            if (!word.isEmpty())
                answer.words.append({word, annotation.speaker, annotation.startOffset, annotation.endOffset});
        }
    }
    // An empty text is a silent part; no text at all is an answer that lost the transcript.
    if (pieces.isEmpty())
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the answer has no text"));
    answer.text = pieces.join(QLatin1Char('\n'));
    return answer;
}

} // namespace pm
