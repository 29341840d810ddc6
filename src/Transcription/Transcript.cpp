#include "Transcription/Transcript.h"

#include "Foundation/Graphemes.h"
#include "Foundation/FilePaths.h"
#include "Foundation/Trimming.h"
#include "Core/ParleyminderAddresses.h"
#include "Transcription/WordToken.h"

#include <QRegularExpression>
#include <cmath>

namespace pm {

namespace {

constexpr qsizetype kLongestHeaderIndex = 10;
constexpr qsizetype kLongestSpeaker = 60;
constexpr qint64 kSecondsPerDay = 86400;
constexpr QLatin1String kAttendeesPrefix("Attendees: ");
constexpr QLatin1String kClockPrefix("clock times from ");
constexpr QLatin1String kSpeakerSeparator(": ");

qint64 modDay(qint64 seconds)
{
    return ((seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
}

// Whole seconds rounded down, kept within what the formats can write.
qint64 wholeSeconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return seconds >= 9.0e15 ? qint64(9.0e15) : qint64(std::floor(seconds));
}

// A decimal integer with an optional sign, ASCII digits only; none on overflow.
std::optional<qint64> parseField(QStringView field)
{
    qsizetype i = 0;
    bool negative = false;
    if (!field.isEmpty() && (field[0] == u'+' || field[0] == u'-')) {
        negative = field[0] == u'-';
        i = 1;
    }
    if (i == field.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (__builtin_mul_overflow(value, qint64(10), &value) ||
            __builtin_add_overflow(value, qint64(c - u'0') * (negative ? -1 : 1), &value))
            return std::nullopt;
    }
    return value;
}

QString oneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        if (Trimming::isLineBreak(c))
            c = u' ';
    }
    return line;
}

// The readable bracketed time a body line begins with, and what follows its "]".
struct LeadingTime {
    qint64 seconds = 0;  // exact: a double can't hold every count of seconds
    QStringView rest;
};

// "m:ss" or "h:mm:ss", folded as value × 60 + field; none past 64 bits.
std::optional<qint64> timestampSeconds(QStringView text)
{
    const QList<QStringView> fields = text.split(u':');
    if (fields.size() != 2 && fields.size() != 3)
        return std::nullopt;
    qint64 value = 0;
    for (const QStringView field : fields) {
        const std::optional<qint64> number = parseField(field);
        if (!number || __builtin_mul_overflow(value, qint64(60), &value) || __builtin_add_overflow(value, *number, &value))
            return std::nullopt;
    }
    return value;
}

std::optional<LeadingTime> leadingTime(QStringView line)
{
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    const std::optional<qint64> seconds = timestampSeconds(line.sliced(1, close - 1));
    if (!seconds)
        return std::nullopt;
    return LeadingTime{*seconds, line.sliced(close + 1)};
}

// The lines before the first empty line are the header when there are at most eleven
// of them and they don't read as timed lines. A line beginning with the signature marks
// a written header outright, so that a title such as "[10:30] Standup" keeps it too.
qsizetype headerLength(const QList<QStringView>& lines)
{
    const qsizetype empty = std::find_if(lines.begin(), lines.end(), [](QStringView l) { return l.isEmpty(); }) - lines.begin();
    if (empty == lines.size() || empty > kLongestHeaderIndex)
        return -1;
    const auto before = lines.first(empty);
    const bool hasSourceLine = std::any_of(before.begin(), before.end(), [](QStringView l) { return l.startsWith(Transcript::signature()); });
    const bool timed = std::any_of(before.begin(), before.end(), [](QStringView l) { return leadingTime(l).has_value(); });
    return hasSourceLine || !timed ? empty : -1;
}

// yyyy-MM-ddTHH:mm:ss followed by "Z" or an offset such as "+02:00".
std::optional<qint64> parseInternetDate(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:Z|([+-])(\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!date.isValid() || !time.isValid() || number(8) > 23 || number(9) > 59)
        return std::nullopt;
    qint64 offset = 0;
    if (match.hasCaptured(7))
        offset = (match.capturedView(7) == u"-" ? -1 : 1) * (number(8) * 3600 + number(9) * 60);
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - offset;
}

std::optional<CalendarEvent::Attendee> attendeeOf(QStringView untrimmed)
{
    const QString item = Trimming::trimmedOfSpacesAndTabs(untrimmed);
    if (item.isEmpty())
        return std::nullopt;
    const qsizetype open = item.lastIndexOf(u" <");
    if (item.endsWith(u'>') && open >= 0)
        return CalendarEvent::Attendee{item.first(open), item.sliced(open + 2).chopped(1)};
    if (item.contains(u'@') && !item.contains(u' '))
        return CalendarEvent::Attendee{QString(), item};
    return CalendarEvent::Attendee{item, std::nullopt};
}

} // namespace

const QString& Transcript::signature()
{
    static const QString text = QStringLiteral("Transcribed with ") + ParleyminderAddresses::siteURL();
    return text;
}

Transcript Transcript::parse(QStringView text)
{
    const QString unified = text.toString().replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QList<QStringView> lines = QStringView(unified).split(u'\n');
    if (lines.back().isEmpty())
        lines.removeLast();

    Transcript transcript;
    const qsizetype headerCount = headerLength(lines);
    QList<QStringView> body = lines;
    if (headerCount >= 0) {
        for (const QStringView line : lines.first(headerCount))
            transcript.header.append(line.toString());
        body = lines.sliced(headerCount + 1);
    }

    if (!body.isEmpty() && body.back().startsWith(signature()) && (body.size() == 1 || body[body.size() - 2].isEmpty())) {
        transcript.footer = body.back().toString();
        body.removeLast();
        if (!body.isEmpty())
            body.removeLast();
    }

    bool layout = body.size() >= 3;
    for (qsizetype i = 0; layout && i < body.size(); ++i)
        layout = body[i].isEmpty() == (i % 2 == 1);
    transcript.paragraphs = layout;

    const std::optional<ClockStart> clock = transcript.clock();
    const std::optional<int> dayStart = clock ? std::optional(secondsOfDay(*clock)) : std::nullopt;
    transcript.segments.reserve(layout ? body.size() / 2 + 1 : body.size());
    for (qsizetype i = 0; i < body.size(); i += layout ? 2 : 1)
        transcript.segments.append(parseSegment(body[i], dayStart));
    return transcript;
}

QString Transcript::render() const
{
    const auto format = startFormatter();
    QString text;
    for (const QString& line : header)
        text += line + u'\n';
    text += u'\n';
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        if (paragraphs && i > 0)
            text += u'\n';
        if (segment.start)
            text += u'[' + format(*segment.start) + QLatin1String("] ");
        if (segment.speaker)
            text += *segment.speaker + kSpeakerSeparator;
        text += oneLine(segment.text) + u'\n';
    }
    if (footer) {
        if (!segments.isEmpty())
            text += u'\n';
        text += *footer + u'\n';
    }
    return text;
}

QString Transcript::textURL(const QString& audioPath)
{
    return FilePaths::replacingExtension(audioPath, u"txt");
}

QList<QString> Transcript::speakers() const
{
    QList<QString> labels;
    for (const Segment& segment : segments) {
        if (segment.speaker && !labels.contains(*segment.speaker))
            labels.append(*segment.speaker);
    }
    return labels;
}

Transcript Transcript::renamingSpeakers(const QMap<QString, QString>& names) const
{
    Transcript renamed = *this;
    for (Segment& segment : renamed.segments) {
        if (!segment.speaker)
            continue;
        const auto name = names.constFind(*segment.speaker);
        if (name == names.cend())
            continue;
        const QString cleaned = cleanSpeakerName(*name);
        if (!cleaned.isEmpty())
            segment.speaker = cleaned;
    }
    return renamed;
}

QString Transcript::cleanSpeakerName(QStringView name)
{
    const QString spaced = name.toString().replace(u':', u' ');
    const QString joined = WordToken::join(WordToken::split(spaced));
    return Graphemes::prefix(joined, kLongestSpeaker).toString();
}

QList<CalendarEvent::Attendee> Transcript::attendees() const
{
    QList<CalendarEvent::Attendee> result;
    const auto line = std::find_if(header.begin(), header.end(), [](const QString& l) { return l.startsWith(kAttendeesPrefix); });
    if (line == header.end())
        return result;
    for (const QStringView item : QStringView(*line).sliced(kAttendeesPrefix.size()).split(attendeesSeparator)) {
        if (const auto attendee = attendeeOf(item))
            result.append(*attendee);
    }
    return result;
}

QString Transcript::attendeesLine(const QList<CalendarEvent::Attendee>& attendees)
{
    QStringList items;
    for (const CalendarEvent::Attendee& attendee : attendees) {
        const QString name = CalendarEvent::Attendee::cleaned(attendee.name);
        QString item;
        if (!name.isEmpty())
            item = attendee.email ? name + QLatin1String(" <") + *attendee.email + u'>' : name;
        else
            item = attendee.email.value_or(QString());
        if (!item.isEmpty())
            items.append(item);
    }
    return kAttendeesPrefix + items.join(attendeesSeparator);
}

std::optional<QString> Transcript::editNote() const
{
    for (auto line = header.rbegin(); line != header.rend(); ++line) {
        if (line->startsWith(editNotePrefix))
            return *line;
    }
    return std::nullopt;
}

QList<QString> Transcript::editItems() const
{
    const std::optional<QString> note = editNote();
    if (!note)
        return {};
    return note->sliced(editNotePrefix.size()).split(editNoteSeparator, Qt::SkipEmptyParts);
}

QString Transcript::formatTimestamp(double seconds)
{
    // Written by hand: it runs once per line of every transcript rendered.
    const qint64 whole = wholeSeconds(seconds);
    const qint64 hours = whole / 3600;
    QString text = hours < 10 ? QStringLiteral("0") : QString();
    text += QString::number(hours);
    for (const qint64 part : {whole / 60 % 60, whole % 60}) {
        text += u':';
        text += QChar(char16_t(u'0' + part / 10));
        text += QChar(char16_t(u'0' + part % 10));
    }
    return text;
}

std::optional<double> Transcript::parseTimestamp(QStringView text)
{
    const std::optional<qint64> seconds = timestampSeconds(text);
    return seconds ? std::optional(double(*seconds)) : std::nullopt;
}

std::function<QString(double)> Transcript::startFormatter() const
{
    const std::optional<ClockStart> start = clock();
    if (!start)
        return &Transcript::formatTimestamp;
    const qint64 dayStart = secondsOfDay(*start);
    return [dayStart](double seconds) { return formatTimestamp(double((dayStart + wholeSeconds(seconds)) % kSecondsPerDay)); };
}

std::optional<Transcript::ClockStart> Transcript::clock() const
{
    const QList<QString> items = editItems();
    const auto item = std::find_if(items.begin(), items.end(), [](const QString& i) { return i.startsWith(kClockPrefix); });
    if (item == items.end())
        return std::nullopt;
    const QStringView rest = QStringView(*item).sliced(kClockPrefix.size());
    const std::optional<qint64> date = parseInternetDate(rest);
    if (!date)
        return std::nullopt;
    if (rest.endsWith(u'Z'))
        return ClockStart{*date, 0};
    const QStringView zone = rest.last(6);
    const auto hours = parseField(zone.sliced(1, 2));
    const auto minutes = parseField(zone.sliced(4, 2));
    if ((zone[0] != u'+' && zone[0] != u'-') || !hours || !minutes)
        return std::nullopt;
    return ClockStart{*date, int((zone[0] == u'-' ? -1 : 1) * (*hours * 3600 + *minutes * 60))};
}

int Transcript::secondsOfDay(const ClockStart& clock)
{
    return int(modDay(clock.secondsSince1970 + clock.secondsFromGMT));
}

Transcript::Segment Transcript::parseSegment(QStringView line, std::optional<int> dayStart)
{
    Segment segment;
    QStringView rest = line;
    if (const std::optional<LeadingTime> time = leadingTime(line)) {
        // A clock time becomes an offset within the day; wrapped first, so nothing overflows.
        segment.start = dayStart ? double(modDay(modDay(time->seconds) - *dayStart)) : double(time->seconds);
        rest = time->rest;
        while (rest.startsWith(u' '))
            rest = rest.sliced(1);
    }
    const qsizetype separator = rest.indexOf(kSpeakerSeparator);
    if (separator >= 0) {
        const qsizetype length = Graphemes::count(rest.first(separator));
        if (length >= 1 && length <= kLongestSpeaker) {
            segment.speaker = rest.first(separator).toString();
            rest = rest.sliced(separator + kSpeakerSeparator.size());
        }
    }
    segment.text = rest.toString();
    return segment;
}

} // namespace pm
