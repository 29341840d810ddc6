/*
 * Checks how usage events are built and written, with no reporter and nothing sent. The launch
 * event is compared field by field with known inputs, then left to its defaults. The JSON part
 * takes one event with a fixed instant through writing and reading back, then looks at the request
 * body and the log summary. The helpers at the end turn outcomes and events into short text for
 * failure details.
 */
#include "SelfTests/Usage/TelemetryChecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>
#include <QTimeZone>

namespace pm {

namespace {

using Event = Telemetry::Event;

// QMap iterates in key order, so the text is the same from run to run, such as {build: 412, chip:
// x86_64}.
QString stringsText(const QMap<QString, QString>& strings)
{
    QStringList pairs;
    for (auto it = strings.cbegin(); it != strings.cend(); ++it)
        pairs.append(it.key() + QStringLiteral(": ") + it.value());
    return QLatin1Char('{') + pairs.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

void TelemetryChecks::checkLaunch()
{
    section(QStringLiteral("The launch event"));
    // Qt reports the architecture this program was built for, not the one the machine has.
    const QString chip = QSysInfo::buildCpuArchitecture();
    const Event launch = Telemetry::launchEvent(AppVersion{QStringLiteral("0.3.7"), QStringLiteral("412")},
                                                {Route::gemini, Route::account}, QLocale(QStringLiteral("fr_FR")),
                                                QStringLiteral("debian 12"), QDateTime::currentDateTimeUtc());
    check(launch.name == QLatin1String("launch"), QStringLiteral("named launch"));
    // The whole map is compared, so an extra field fails as much as a missing one. The locale goes
    // in as fr_FR and is expected with a hyphen, and the routes are joined by a comma in the order
    // given.
    const QMap<QString, QString> expected{
        {QStringLiteral("version"), QStringLiteral("0.3.7")}, {QStringLiteral("build"), QStringLiteral("412")},
        {QStringLiteral("linux"), QStringLiteral("debian 12")},  {QStringLiteral("chip"), chip},
        {QStringLiteral("locale"), QStringLiteral("fr-FR")},   {QStringLiteral("routes"), QStringLiteral("gemini,account")},
    };
    check(launch.strings == expected, QStringLiteral("the version, build, Linux, chip, locale and routes"),
          stringsText(launch.strings));
    check(launch.numbers.isEmpty(), QStringLiteral("no numbers"));
    // The comparison above can't catch an unexpected architecture if both sides take it from Qt,
    // so the value itself is checked here.
    check(chip == QLatin1String("x86_64") || chip == QLatin1String("arm64"), QStringLiteral("the chip is one of the two"),
          chip);

    // A Qt locale always has a region ("en" is en_US): the locale without one is C's.
    const Event plain = Telemetry::launchEvent({}, QLocale::c(), QDateTime::currentDateTimeUtc());
    check(!plain.strings.contains(QStringLiteral("locale")), QStringLiteral("the C locale names no language"),
          plain.strings.value(QStringLiteral("locale")));
    // The key is looked for first, because value() gives an empty string for a missing key too and
    // the second test alone would pass.
    check(plain.strings.contains(QStringLiteral("routes")) && plain.strings.value(QStringLiteral("routes")).isEmpty(),
          QStringLiteral("no routes is an empty list"));
    check(plain.strings.value(QStringLiteral("version")) == AppVersion::current().version,
          QStringLiteral("this copy's version by default"));
    // The form is the product type, a space and the version, as in "debian 12".
    check(plain.strings.value(QStringLiteral("linux")) == QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion(),
          QStringLiteral("and the running system"), plain.strings.value(QStringLiteral("linux")));
}

void TelemetryChecks::checkJSON()
{
    section(QStringLiteral("JSON"));
    // Milliseconds since the epoch: 1,700,000,000 seconds is 2023-11-14 22:13:20 UTC, and the last
    // 250 are the fraction expected below. A fraction other than zero shows whether milliseconds
    // survive.
    constexpr qint64 kInstant = 1'700'000'000'250;
    // One fractional and one whole number, so that both forms go through JSON.
    const Event event{QStringLiteral("transcription"),
                      QDateTime::fromMSecsSinceEpoch(kInstant, QTimeZone::utc()),
                      {{QStringLiteral("route"), QStringLiteral("gemini")}, {QStringLiteral("outcome"), QStringLiteral("ok")}},
                      {{QStringLiteral("minutes"), 47.5}, {QStringLiteral("seconds"), 95}}};
    const QJsonObject json = event.json();
    // Strings sit beside the name at the top level, not in an object of their own.
    check(json.value(QStringLiteral("name")) == QLatin1String("transcription")
              && json.value(QStringLiteral("route")) == QLatin1String("gemini"),
          QStringLiteral("flat: the name and the strings"));
    check(json.value(QStringLiteral("minutes")) == 47.5, QStringLiteral("and the numbers"));
    const QJsonValue at = json.value(QStringLiteral("at"));
    check(at == QLatin1String("2023-11-14T22:13:20.250Z"), QStringLiteral("the date in ISO 8601, with its milliseconds"),
          at.isString() ? at.toString() : QStringLiteral("nil"));
    // Covers the date, strings and numbers together. A failed read gives no event, which doesn't
    // equal this one.
    check(Event::fromJSON(json) == event, QStringLiteral("read back whole"));
    check(!Event::fromJSON(QJsonObject{{QStringLiteral("route"), QStringLiteral("gemini")}}),
          QStringLiteral("not without a name"));
    // The name is present, so the unreadable date is what has to cause the refusal.
    check(!Event::fromJSON(QJsonObject{{QStringLiteral("name"), QStringLiteral("launch")},
                                       {QStringLiteral("at"), QStringLiteral("yesterday")}}),
          QStringLiteral("not with a date that can't be read"));

    const Event launch{QStringLiteral("launch"), QDateTime::currentDateTimeUtc(), {}, {}};
    const std::optional<QByteArray> body = Telemetry::body(QStringLiteral("ABC"), {event, launch});
    // A body that couldn't be made counts as one failure, and the checks that would read it are
    // passed over.
    if (!body) {
        check(false, QStringLiteral("the body is made"), QStringLiteral("a number can't be written"));
    } else {
        // Parsed back, so these checks look at the content and not at the spacing or key order.
        const QJsonObject object = QJsonDocument::fromJson(*body).object();
        check(object.value(QStringLiteral("install")) == QLatin1String("ABC"), QStringLiteral("the body names the install"));
        const QJsonArray events = object.value(QStringLiteral("events")).toArray();
        check(events.size() == 2 && events.at(1).toObject().value(QStringLiteral("name")) == QLatin1String("launch"),
              QStringLiteral("and lists the events in order"));
        // Tested on the raw bytes, since parsing loses the order. "events" sorts before "install",
        // and "at" before the event's other keys.
        check(body->startsWith("{\"events\":[{\"at\":"), QStringLiteral("with sorted keys"), QString::fromUtf8(*body));
    }
    const auto named = [](const char* name) { return Event{QString::fromUtf8(name), QDateTime::currentDateTimeUtc(), {}, {}}; };
    // Four events give three entries: the two transcriptions become one with a count, and the
    // single ones carry none.
    const QString summary = Telemetry::summary({named("launch"), named("transcription"), named("transcription"), named("update")});
    check(summary == QStringLiteral("launch, transcription \u00D72, update"), QStringLiteral("the summary counts repeats"),
          summary);
}

QString TelemetryChecks::written(const Telemetry::Outcome& outcome)
{
    // Each kind that has a count returns from its case; the remaining one leaves the switch for
    // the last line.
    switch (outcome.kind) {
    case Telemetry::Outcome::Kind::sent:
        return QStringLiteral("sent(%1)").arg(outcome.count);
    case Telemetry::Outcome::Kind::refused:
        return QStringLiteral("refused(%1, status: %2)").arg(outcome.count).arg(outcome.status);
    case Telemetry::Outcome::Kind::kept:
        return QStringLiteral("kept(%1)").arg(outcome.count);
    case Telemetry::Outcome::Kind::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

// Names keep the order of the events and repeats are listed one by one, unlike in the summary. An
// empty list gives an empty string.
QString TelemetryChecks::names(const QList<Telemetry::Event>& events)
{
    QStringList found;
    for (const Event& event : events)
        found.append(event.name);
    return found.join(QStringLiteral(", "));
}

} // namespace pm
