/*
 * Builds launch events and a hand-made transcription event, and compares their fields, JSON and
 * summary with values worked out here. What depends on the machine is read independently through
 * uname and os-release, so the reporter's answers are checked against a second source. The JSON
 * part goes from one event to a round trip, then to a request body with two events, and ends with
 * the one-line summary.
 */
#include "SelfTests/Usage/TelemetryEventsChecks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <sys/utsname.h>

namespace pm {

namespace {

using Event = Telemetry::Event;

// The machine field of uname(2).
QString machine()
{
    // A failed call gives an empty string, which chipOf() then passes on unchanged because its
    // table has no such key.
    utsname names{};
    return ::uname(&names) == 0 ? QString::fromUtf8(names.machine) : QString();
}

// The chip events name for the machine uname reports; an unknown machine as it stands.
QString chipOf(const QString& machine)
{
    static const QMap<QString, QString> chips{{QStringLiteral("x86_64"), QStringLiteral("x86_64")},
                                              {QStringLiteral("aarch64"), QStringLiteral("arm64")},
                                              {QStringLiteral("arm64"), QStringLiteral("arm64")}};
    return chips.value(machine, machine);
}

// "ID VERSION_ID" of os-release(5), read from /etc/os-release, else /usr/lib/os-release.
std::optional<QString> osRelease()
{
    // The first file that opens decides. If it lacks ID or VERSION_ID the result is none, and the
    // second path is not tried; that one serves when the first can't be opened.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QMap<QString, QString> fields;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            // Skips lines without '=' (index -1), blank ones among them, and lines with nothing
            // before it (index 0). A comment line that holds '=' does get in, but under a key
            // starting with '#', so it can't pass for ID.
            if (equals <= 0)
                continue;
            QString value = QString::fromUtf8(line.mid(equals + 1)).trimmed();
            // Strips one pair of matching quotes: "12" with its quotes has four characters, and
            // mid(1, 2) leaves 12. The size test comes first so that front() and back() are not
            // called on an empty value and a lone quote is not taken for a pair.
            if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            // A key that occurs twice keeps its last value, since insert() replaces.
            fields.insert(QString::fromUtf8(line.left(equals)).trimmed(), value);
        }
        if (!fields.contains(QStringLiteral("ID")) || !fields.contains(QStringLiteral("VERSION_ID")))
            return std::nullopt;
        return fields.value(QStringLiteral("ID")) + QLatin1Char(' ') + fields.value(QStringLiteral("VERSION_ID"));
    }
    return std::nullopt;
}

// QMap iterates in key order, so equal maps give equal text, such as {chip: arm64, locale: fr-FR}.
QString stringsText(const QMap<QString, QString>& strings)
{
    QStringList pairs;
    for (auto it = strings.cbegin(); it != strings.cend(); ++it)
        pairs.append(it.key() + QStringLiteral(": ") + it.value());
    return QLatin1Char('{') + pairs.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

// The first event is given its version, routes, locale and system, so the chip is its one expected
// value that depends on the machine. The later ones leave out version and system, which puts the
// defaults to the test.
void TelemetryEventsChecks::checkLaunch()
{
    SelfTest::SuiteRun::title(QStringLiteral("The launch event"));
    const QString chip = chipOf(machine());
    const Event launch = Telemetry::launchEvent(AppVersion{QStringLiteral("0.3.7"), QStringLiteral("412")},
                                                {Route::gemini, Route::account}, QStringLiteral("fr_FR"),
                                                QStringLiteral("debian 12"), QDateTime::currentDateTimeUtc());
    check(launch.name == QLatin1String("launch"), QStringLiteral("named launch"));
    // The locale goes in as fr_FR and is expected as fr-FR; the two routes become one string,
    // joined by a comma in the order given.
    const QMap<QString, QString> expected{
        {QStringLiteral("version"), QStringLiteral("0.3.7")}, {QStringLiteral("build"), QStringLiteral("412")},
        {QStringLiteral("linux"), QStringLiteral("debian 12")},  {QStringLiteral("chip"), chip},
        {QStringLiteral("locale"), QStringLiteral("fr-FR")},   {QStringLiteral("routes"), QStringLiteral("gemini,account")},
    };
    check(launch.strings == expected, QStringLiteral("the version, build, Linux, chip, locale and routes"),
          stringsText(launch.strings));
    check(launch.numbers.isEmpty(), QStringLiteral("no numbers"));
    // chipOf() lets an unknown machine through as it stands, so the comparison above could agree
    // on a third name. This check rejects it.
    const QString reported = launch.strings.value(QStringLiteral("chip"));
    check(reported == QLatin1String("x86_64") || reported == QLatin1String("arm64"),
          QStringLiteral("the chip is one of the two"), reported);

    // "en" is a language alone, though Qt's locale of that name is en_US.
    const Event english = Telemetry::launchEvent({}, QStringLiteral("en"), QDateTime::currentDateTimeUtc());
    check(english.strings.value(QStringLiteral("locale")) == QLatin1String("en"),
          QStringLiteral("a locale without a region is its language"),
          english.strings.value(QStringLiteral("locale"), QStringLiteral("nil")));
    const Event plain = Telemetry::launchEvent({}, QStringLiteral("C"), QDateTime::currentDateTimeUtc());
    check(!plain.strings.contains(QStringLiteral("locale")), QStringLiteral("the C locale names no language"),
          plain.strings.value(QStringLiteral("locale")));
    // value() gives an empty string for a missing key too, so contains() is needed to tell an
    // empty list from no entry.
    check(plain.strings.contains(QStringLiteral("routes")) && plain.strings.value(QStringLiteral("routes")).isEmpty(),
          QStringLiteral("no routes is an empty list"));
    check(plain.strings.value(QStringLiteral("version")) == AppVersion::current().version,
          QStringLiteral("this copy's version by default"));
    const std::optional<QString> system = osRelease();
    // The optional is tested before it is dereferenced; without a readable ID and VERSION_ID the
    // check fails, and its detail says "none".
    check(system && plain.strings.value(QStringLiteral("linux")) == *system, QStringLiteral("and the running system"),
          plain.strings.value(QStringLiteral("linux")) + QStringLiteral(", os-release: ")
              + system.value_or(QStringLiteral("none")));
}

void TelemetryEventsChecks::checkJSON()
{
    SelfTest::SuiteRun::title(QStringLiteral("JSON"));
    // Milliseconds since 1970: the whole seconds give 22:13:20 on 2023-11-14 and the remaining 250
    // become ".250". A fraction other than zero makes a writer that drops milliseconds fail both
    // the text check and the round trip.
    constexpr qint64 kInstant = 1'700'000'000'250;
    const Event event{QStringLiteral("transcription"),
                      QDateTime::fromMSecsSinceEpoch(kInstant, QTimeZone::utc()),
                      {{QStringLiteral("route"), QStringLiteral("gemini")}, {QStringLiteral("outcome"), QStringLiteral("ok")}},
                      {{QStringLiteral("minutes"), 47.5}, {QStringLiteral("seconds"), 95}}};
    const QJsonObject json = event.json();
    check(json.value(QStringLiteral("name")) == QLatin1String("transcription")
              && json.value(QStringLiteral("route")) == QLatin1String("gemini"),
          QStringLiteral("flat: the name and the strings"));
    check(json.value(QStringLiteral("minutes")) == 47.5, QStringLiteral("and the numbers"));
    const QJsonValue at = json.value(QStringLiteral("at"));
    check(at == QLatin1String("2023-11-14T22:13:20.250Z"), QStringLiteral("the date in ISO 8601, with its milliseconds"),
          at.isString() ? at.toString() : QStringLiteral("nil"));
    // An empty optional is unequal to any event, so a failed read fails this check as well.
    check(Event::fromJSON(json) == event, QStringLiteral("read back whole"));
    check(!Event::fromJSON(QJsonObject{{QStringLiteral("route"), QStringLiteral("gemini")}}),
          QStringLiteral("not without a name"));
    check(!Event::fromJSON(QJsonObject{{QStringLiteral("name"), QStringLiteral("launch")},
                                       {QStringLiteral("at"), QStringLiteral("yesterday")}}),
          QStringLiteral("not with a date that can't be read"));

    // No strings and no numbers: an event with just its name and date must also find its place in
    // the body.
    const Event launch{QStringLiteral("launch"), QDateTime::currentDateTimeUtc(), {}, {}};
    const std::optional<QByteArray> body = Telemetry::body(QStringLiteral("ABC"), {event, launch});
    // The body is optional, so it is tested before use; a missing one is counted as a failure and
    // the checks that need it are skipped.
    if (!body) {
        check(false, QStringLiteral("the body is made"), QStringLiteral("a number can't be written"));
    } else {
        const QJsonObject object = QJsonDocument::fromJson(*body).object();
        check(object.value(QStringLiteral("install")) == QLatin1String("ABC"), QStringLiteral("the body names the install"));
        const QJsonArray events = object.value(QStringLiteral("events")).toArray();
        check(events.size() == 2 && events.at(1).toObject().value(QStringLiteral("name")) == QLatin1String("launch"),
              QStringLiteral("and lists the events in order"));
        // Looks at the raw bytes because a parsed QJsonObject no longer shows the order in which
        // keys were written. "events" sorts before "install", and "at" before the event's other
        // keys.
        check(body->startsWith("{\"events\":[{\"at\":"), QStringLiteral("with sorted keys"), QString::fromUtf8(*body));
    }
    const auto named = [](const char* name) { return Event{QString::fromUtf8(name), QDateTime::currentDateTimeUtc(), {}, {}}; };
    // Four events give three entries: the repeated name appears once with the multiplication sign
    // and 2, the single ones without a count.
    const QString summary = Telemetry::summary({named("launch"), named("transcription"), named("transcription"), named("update")});
    check(summary == QStringLiteral("launch, transcription \u00D72, update"), QStringLiteral("the summary counts repeats"),
          summary);
}

} // namespace pm
