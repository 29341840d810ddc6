/*
 * Supplies the built-in prompts, puts a conversation's facts into a prompt's text, derives a file
 * name suffix from its name, and converts prompts to JSON and back. The built-in prompts and the
 * placeholder list are function-local statics, built on first use and handed out by reference.
 * filled() depends on the placeholder order, and fromJSON() accepts what toJSON() leaves out.
 */
#include "Analysis/AnalysisPrompt.h"

#include "Foundation/Trimming.h"
#include "Foundation/UUIDText.h"

#include <QRegularExpression>

#include <algorithm>

namespace pm {

namespace {

// Both directions of the JSON conversion share these keys. After a change to the id, name or text
// key, objects saved earlier are rejected; after a change to the other two, the saved choice is
// silently dropped.
const QString kIDKey = QStringLiteral("id");
const QString kNameKey = QStringLiteral("name");
const QString kTextKey = QStringLiteral("text");
const QString kModelKey = QStringLiteral("model");
const QString kEffortKey = QStringLiteral("effort");
// filled() looks only where this occurs, so each placeholder has to begin with it.
constexpr QLatin1StringView kPlaceholderStart{"{{"};

const char kSummaryText[] =
    "This is the transcript of \"{{title}}\" ({{date}}, {{duration}}). Speakers: {{speakers}}. "
    "It was transcribed automatically, so a few words may be wrong.\n"
    "\n"
    "Write, in the language of the conversation:\n"
    "\n"
    "## Summary\n"
    "A few sentences on what the call was about and how it ended.\n"
    "\n"
    "## Key points\n"
    "The important points, as a bullet list.\n"
    "\n"
    "## Decisions\n"
    "The decisions made, or \"None\".\n"
    "\n"
    "## Action items\n"
    "A checklist of who does what, with the due date when one was said: \"- [ ] Name: task (due date)\".\n"
    "\n"
    "## Open questions\n"
    "What is still unresolved, or \"None\".\n"
    "\n"
    "Refer to people by the names used in the transcript. Answer in Markdown, without any introduction.";

const char kFollowUpText[] =
    "This is the transcript of \"{{title}}\" ({{date}}). Speakers: {{speakers}}.\n"
    "\n"
    "Write a short follow-up email to the participants, in the language of the conversation: thank them, "
    "recap the decisions, list the next steps with their owners and dates, and mention the open questions. "
    "Plain, friendly tone. Start with a \"Subject:\" line, then the email, and nothing else.";

// A missing key reads as undefined and an explicit null as null; both mean that no choice was
// made.
bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

const QStringList& AnalysisPrompt::placeholders()
{
    // The order is tied to the values array in filled(), which is indexed by position here: a new
    // placeholder needs its value at the same place.
    static const QStringList list{QStringLiteral("{{title}}"), QStringLiteral("{{date}}"),
                                  QStringLiteral("{{duration}}"), QStringLiteral("{{speakers}}")};
    return list;
}

const QList<AnalysisPrompt>& AnalysisPrompt::defaults()
{
    // The ids are fixed, so a default keeps its identity from one run to the next.
    static const QList<AnalysisPrompt> prompts{
        {QUuid(QStringLiteral("3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61")), QStringLiteral("Summary"),
         QString::fromUtf8(kSummaryText), std::nullopt, std::nullopt},
        {QUuid(QStringLiteral("7D1E4A2B-3C5F-4B6E-8A9D-2E3F4A5B6C72")), QStringLiteral("Follow-up Email"),
         QString::fromUtf8(kFollowUpText), std::nullopt, std::nullopt},
    };
    return prompts;
}

const QUuid& AnalysisPrompt::customID()
{
    static const QUuid id(QStringLiteral("B5A0C3D2-6E1F-4A7B-9C8D-3F4A5B6C7D83"));
    return id;
}

const AnalysisPrompt& AnalysisPrompt::custom()
{
    static const AnalysisPrompt prompt{customID(), QStringLiteral("Answer"), QString(), std::nullopt, std::nullopt};
    return prompt;
}

QString AnalysisPrompt::fileSuffix() const
{
    static const QRegularExpression separators(QStringLiteral("[/:\\\\\\n\\r\\t]"));
    // Each separator becomes one space, and runs aren't merged: "Q1/Q2: plan" gives "Q1 Q2  plan".
    // A name of nothing but separators trims to empty and takes the fallback.
    const QString joined = name.split(separators).join(QLatin1Char(' '));
    const QString suffix = Trimming::trimmedOfSpacesAndTabs(joined);
    return suffix.isEmpty() ? QStringLiteral("Analysis") : suffix;
}

QString AnalysisPrompt::filled(const QString& title, const QString& date, const QString& duration,
                              const QList<QString>& speakers) const
{
    const QStringList& names = placeholders();
    const QString values[] = {title, date, duration,
                              speakers.isEmpty() ? QStringLiteral("not identified") : speakers.join(QStringLiteral(", "))};
    QString result;
    qsizetype copied = 0;
    // One pass over the original text; inserted values are never searched, so a title that
    // contains "{{date}}" stays as it is. `copied` marks the end of what the result already
    // covers. For "A {{title}}", the match is at 2: "A " and the title are added, and both
    // positions move to 11.
    for (qsizetype at = text.indexOf(kPlaceholderStart); at >= 0; at = text.indexOf(kPlaceholderStart, at)) {
        const auto found = std::find_if(names.begin(), names.end(), [&](const QString& name) {
            return QStringView(text).sliced(at).startsWith(name);
        });
        if (found == names.end()) {
            // Unknown placeholders stay in the text. Moving by one character, not two, still finds
            // the match in "{{{title}}", whose first brace is kept.
            ++at;
            continue;
        }
        result += QStringView(text).sliced(copied, at - copied);
        result += values[found - names.begin()];
        at += found->size();
        copied = at;
    }
    result += QStringView(text).sliced(copied);
    return result;
}

QJsonObject AnalysisPrompt::toJSON() const
{
    QJsonObject object{{kIDKey, UUIDText::text(id)}, {kNameKey, name}, {kTextKey, text}};
    // Unset choices are left out instead of written as null.
    if (model)
        object.insert(kModelKey, model->toJSON());
    if (effort)
        object.insert(kEffortKey, rawValue(*effort));
    return object;
}

std::optional<AnalysisPrompt> AnalysisPrompt::fromJSON(const QJsonValue& value)
{
    // A value that isn't an object gives an empty one here, so the lookup of the id is harmless
    // before the check below rejects it.
    const QJsonObject object = value.toObject();
    // Anything but a string reads as empty text, which is no UUID.
    const std::optional<QUuid> id = UUIDText::parse(object.value(kIDKey).toString());
    if (!value.isObject() || !id || !object.value(kNameKey).isString() || !object.value(kTextKey).isString())
        return std::nullopt;
    AnalysisPrompt prompt{*id, object.value(kNameKey).toString(), object.value(kTextKey).toString(), std::nullopt,
                          std::nullopt};
    const QJsonValue modelValue = object.value(kModelKey);
    if (!isAbsent(modelValue)) {
        prompt.model = ModelChoice::fromJSON(modelValue);
        // A model that is present but unreadable rejects the whole prompt, so a damaged choice
        // isn't mistaken for no choice.
        if (!prompt.model)
            return std::nullopt;
    }
    const QJsonValue effortValue = object.value(kEffortKey);
    if (!isAbsent(effortValue)) {
        prompt.effort = fromRaw<Effort>(effortValue.toString());
        // toString() turns a number or a bool into empty text; the type check rejects those
        // whatever fromRaw() makes of it.
        if (!effortValue.isString() || !prompt.effort)
            return std::nullopt;
    }
    return prompt;
}

} // namespace pm
