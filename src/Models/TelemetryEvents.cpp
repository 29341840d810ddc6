/*
 * Builds the telemetry events for a launch, a transcription and a prompt, and turns events into
 * JSON, back again, and into a readable summary. An event holds a name, a time and two maps, one
 * of strings and one of numbers, which json() flattens into a single object and fromJSON() sorts
 * apart again by value type. The two recording methods share choiceStrings() for the route, model
 * and outcome, add their numbers and hand over to record(). Errors enter these events through
 * describe(), as a type name, a case or a code.
 */
#include "Models/Telemetry.h"

#include "Foundation/AppError.h"
#include "Foundation/ISODate.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/ShortDecimal.h"
#include "Platform/AudioFile/AudioDuration.h"
#include "Platform/FileError.h"

#include <QJsonArray>
#include <QStringList>
#include <QSysInfo>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <system_error>

namespace pm {

namespace {

using Event = Telemetry::Event;

// "2023-11-14T22:13:20.250Z"
QString dateText(const QDateTime& date)
{
    return ISODate::write(date, QTimeZone::utc());
}

// The same form read back; the milliseconds must be there.
std::optional<QDateTime> eventDate(const QString& text)
{
    // Index 19 must hold the dot, so "2023-11-14T22:13:20Z", which has its Z there, is turned away
    // before parsing. The size is tested first because at() needs a valid index.
    constexpr qsizetype kFractionStart = 19;  // after "yyyy-MM-ddTHH:mm:ss"
    if (text.size() <= kFractionStart || text.at(kFractionStart) != QLatin1Char('.'))
        return std::nullopt;
    return ISODate::parse(text);
}

// A null pointer means success. It has to be caught here, since describe() rethrows what it is
// given and rethrowing null is undefined.
QString outcomeText(const std::exception_ptr& outcome)
{
    return outcome ? Telemetry::describe(outcome) : QStringLiteral("ok");
}

QMap<QString, QString> choiceStrings(const ModelChoice& choice, const std::exception_ptr& outcome)
{
    return {{QStringLiteral("route"), rawValue(choice.route)},
            {QStringLiteral("model"), choice.model},
            {QStringLiteral("outcome"), outcomeText(outcome)}};
}

// The recording's length in minutes to one decimal, when it can be read and isn't empty.
std::optional<double> minutes(const QString& audioPath)
{
    const std::optional<double> seconds = AudioDuration::read(audioPath);
    // Written as !(x > 0) so that NaN is turned away along with zero and negative lengths. A
    // recording of 90 seconds gives 1.5.
    if (!seconds || !(*seconds > 0))
        return std::nullopt;
    return ShortDecimal::rounded(*seconds / 60);
}

// True for empty text as well, so callers check the length themselves.
bool isASCIILetters(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

bool isRegionCode(const QString& text)
{
    const bool digits = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return (text.size() == 2 && isASCIILetters(text)) || (text.size() == 3 && digits);
}

// "language_REGION.codeset@modifier" as "language-REGION": "fr-FR", or "en" alone; none for
// C, POSIX and names without a language of two or three letters.
std::optional<QString> localeText(const QString& name)
{
    // Cuts the modifier, then the codeset: "sr_RS.UTF-8@latin" becomes "sr_RS", and "C.UTF-8"
    // becomes "C", which is too short for a language.
    const QString bare = name.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    const QString language = bare.section(QLatin1Char('_'), 0, 0);
    if (language.size() < 2 || language.size() > 3 || !isASCIILetters(language))
        return std::nullopt;
    // Everything after the first underscore, so "zh_Hant_TW" gives "Hant_TW", which is no region
    // code, and the result is "zh".
    const QString region = bare.section(QLatin1Char('_'), 1);
    if (!isRegionCode(region))
        return language.toLower();
    return language.toLower() + QLatin1Char('-') + region.toUpper();
}

} // namespace

QJsonObject Event::json() const
{
    QJsonObject object{{QStringLiteral("name"), name}, {QStringLiteral("at"), dateText(at)}};
    for (auto it = strings.begin(); it != strings.end(); ++it)
        object.insert(it.key(), it.value());
    // Inserted last, so a key found in both maps ends up with its number.
    for (auto it = numbers.begin(); it != numbers.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

std::optional<Event> Event::fromJSON(const QJsonObject& object)
{
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue at = object.value(QStringLiteral("at"));
    if (!name.isString() || !at.isString())
        return std::nullopt;
    const std::optional<QDateTime> when = eventDate(at.toString());
    if (!when)
        return std::nullopt;
    Event event{name.toString(), *when, {}, {}};
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("name") || it.key() == QLatin1String("at"))
            continue;
        // Values of other types (booleans, null, arrays, objects) are dropped without failing the
        // event.
        if (it.value().isString())
            event.strings.insert(it.key(), it.value().toString());
        else if (it.value().isDouble())
            event.numbers.insert(it.key(), it.value().toDouble());
    }
    return event;
}

void Telemetry::recordTranscription(const ModelChoice& choice, std::exception_ptr outcome, const QString& audioPath,
                                    const QDateTime& started)
{
    // Tested before minutes(), so an unconfigured instance doesn't read the audio file.
    if (!m_isConfigured)
        return;
    // Whole seconds, with halves rounded away from zero: 2500 ms gives 3.
    QMap<QString, double> numbers{{QStringLiteral("seconds"), double(std::llround(started.msecsTo(m_clock.now()) / 1000.0))}};
    if (const std::optional<double> length = minutes(audioPath))
        numbers.insert(QStringLiteral("minutes"), *length);
    record(QStringLiteral("transcription"), choiceStrings(choice, outcome), numbers);
}

void Telemetry::recordPrompt(const ModelChoice& choice, std::exception_ptr outcome, std::optional<double> seconds)
{
    if (!m_isConfigured)
        return;
    QMap<QString, double> numbers;
    // An unknown duration leaves the key out instead of recording a zero.
    if (seconds)
        numbers.insert(QStringLiteral("seconds"), double(std::llround(*seconds)));
    record(QStringLiteral("prompt"), choiceStrings(choice, outcome), numbers);
}

// Version, system, locale and time come in as parameters; only the chip is looked up here, and Qt
// reports the architecture it was built for.
Event Telemetry::launchEvent(const AppVersion& version, const QList<Route>& routes, const QString& locale,
                             const QString& system, const QDateTime& at)
{
    QStringList routeNames;
    for (const Route route : routes)
        routeNames.append(rawValue(route));
    Event event{QStringLiteral("launch"), at,
                {{QStringLiteral("version"), version.version},
                 {QStringLiteral("build"), version.build},
                 {QStringLiteral("linux"), system},
                 {QStringLiteral("chip"), QSysInfo::buildCpuArchitecture()},
                 {QStringLiteral("routes"), routeNames.join(QLatin1Char(','))}},
                {}};
    if (const std::optional<QString> language = localeText(locale))
        event.strings.insert(QStringLiteral("locale"), *language);
    return event;
}

Event Telemetry::launchEvent(const QList<Route>& routes, const QString& locale, const QDateTime& at)
{
    return launchEvent(AppVersion::current(), routes, locale, systemText(), at);
}

// The first variable that isn't empty wins, in the order POSIX gives them precedence. LC_ALL=C
// ends the search too, even though localeText() then yields nothing.
QString Telemetry::localeName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString Telemetry::systemText()
{
    return QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
}

// The pointer must not be null. Handlers are tried from the top, so std::system_error has to stand
// before std::exception, its base. The code tells errors of one type apart: ENOENT in the generic
// category gives "generic.2". The text of what() is not used.
QString Telemetry::describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const FileError& fileError) {
        return AppError::typeName(typeid(fileError)) + QLatin1Char('.') + QString::number(fileError.code());
    } catch (const std::system_error& systemError) {
        return QString::fromUtf8(systemError.code().category().name()) + QLatin1Char('.')
            + QString::number(systemError.code().value());
    } catch (const AppError& appError) {
        return appError.typeAndCase();
    } catch (const std::exception& other) {
        return AppError::typeName(typeid(other));
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

// One NaN or infinite number gives up the whole body, as JSON has no form for either. An empty
// list gives an empty array.
std::optional<QByteArray> Telemetry::body(const QString& install, const QList<Event>& events)
{
    QJsonArray array;
    for (const Event& event : events) {
        for (const double number : event.numbers) {
            if (!std::isfinite(number))
                return std::nullopt;
        }
        array.append(event.json());
    }
    return JSONWriter::write(QJsonObject{{QStringLiteral("events"), array}, {QStringLiteral("install"), install}});
}

// The names list keeps the order of first appearance, which the sorted counts map would lose:
// launch, prompt, launch gives "launch ×2, prompt".
QString Telemetry::summary(const QList<Event>& events)
{
    QStringList names;
    QMap<QString, int> counts;
    for (const Event& event : events) {
        if (counts[event.name]++ == 0)
            names.append(event.name);
    }
    QStringList parts;
    for (const QString& name : std::as_const(names))
        parts.append(counts[name] > 1 ? name + QStringLiteral(" ×") + QString::number(counts[name]) : name);
    return parts.join(QStringLiteral(", "));
}

} // namespace pm
