#include "Transcription/Transcript.h"

#include "Foundation/Graphemes.h"
#include "Foundation/FilePaths.h"
#include "Foundation/Trimming.h"
#include "Core/ParleyminderAddresses.h"
#include "Transcription/WordToken.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace pm {

namespace {

constexpr qsizetype kLongestHeaderIndex = 10;
constexpr qsizetype kLongestSpeaker = 60;
constexpr qint64 kSecondsPerDay = 86400;
constexpr QLatin1String kAttendeesPrefix("Attendees: ");
constexpr QLatin1String kClockPrefix("clock times from ");
constexpr QStringView kSpeakerSeparator(u": ");

qint64 modDay(qint64 seconds)
{
    return ((seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
}

// Whole seconds rounded down, kept within what the formats can write.
qint64 wholeSeconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return qint64(std::floor(std::min(seconds, Transcript::latestTime)));
}

// Reads a decimal integer with an optional sign, ASCII digits only, from `p` on. Returns
// where it stopped, or null when there is no digit or the value passes 64 bits. The
// readers here run for every field of every timed line: they answer through references,
// as returning optionals made each call stall on reading its own result back.
const QChar* readField(const QChar* p, const QChar* end, qint64& value)
{
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    const QChar* const digits = p;
    value = 0;
    for (; p != end && p->unicode() >= u'0' && p->unicode() <= u'9'; ++p) {
        const qint64 digit = p->unicode() - u'0';
        if (__builtin_mul_overflow(value, qint64(10), &value) || __builtin_add_overflow(value, negative ? -digit : digit, &value))
            return nullptr;
    }
    return p == digits ? nullptr : p;
}

// A whole text read as readField reads; false otherwise.
bool parseField(QStringView field, qint64& value)
{
    const QChar* const stop = readField(field.begin(), field.end(), value);
    return stop && stop == field.end();
}

// Reads "m:ss" or "h:mm:ss" from `p` on, folded as seconds × 60 + field. Returns where it
// stopped, or null when it reads as no time or passes 64 bits.
const QChar* readTimestamp(const QChar* p, const QChar* end, qint64& seconds)
{
    seconds = 0;
    for (qsizetype fields = 1;; ++fields) {
        qint64 number = 0;
        p = readField(p, end, number);
        if (!p || fields > 3 || __builtin_mul_overflow(seconds, qint64(60), &seconds) ||
            __builtin_add_overflow(seconds, number, &seconds))
            return nullptr;
        if (p == end || *p != u':')
            return fields >= 2 ? p : nullptr;
        ++p;
    }
}

// The readable bracketed time a body line begins with, and what follows its "]".
struct LeadingTime {
    qint64 seconds = 0;  // exact: a double can't hold every count of seconds
    QStringView rest;
};

std::optional<LeadingTime> leadingTime(QStringView line)
{
    if (!line.startsWith(u'['))
        return std::nullopt;
    // A time holds no "]": where its reading stops is the first one, or it is no time.
    LeadingTime time;
    const QChar* const close = readTimestamp(line.begin() + 1, line.end(), time.seconds);
    if (!close || close == line.end() || *close != u']')
        return std::nullopt;
    time.rest = QStringView(close + 1, line.end());
    return time;
}

// The file's lines without their line feeds, read in place. A carriage return before a
// line feed belongs to the line break.
QList<QStringView> fileLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(u'\n'); end >= 0; end = text.indexOf(u'\n', start)) {
        const bool crlf = end > start && text[end - 1] == u'\r';
        lines.append(text.sliced(start, end - start - (crlf ? 1 : 0)));
        start = end + 1;
    }
    lines.append(text.sliced(start));
    return lines;
}

// Where the first ": " stands. Searched by hand: a label is short, and a library search
// costs more to call than the few characters it would pass over.
qsizetype speakerSeparatorIndex(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == kSpeakerSeparator[0] && text.sliced(i).startsWith(kSpeakerSeparator))
            return i;
    }
    return -1;
}

// A body line's parts, still within the file's text.
struct LineParts {
    std::optional<double> start;
    std::optional<QStringView> speaker;
    QStringView text;
};

// dayStart: the clock's second of the day when the file's times are clock times.
LineParts linePartsOf(QStringView line, std::optional<int> dayStart)
{
    LineParts parts;
    QStringView rest = line;
    if (const std::optional<LeadingTime> time = leadingTime(line)) {
        // A clock time becomes an offset within the day; wrapped first, so nothing overflows.
        parts.start = dayStart ? double(modDay(modDay(time->seconds) - *dayStart)) : double(time->seconds);
        rest = time->rest;
        while (rest.startsWith(u' '))
            rest = rest.sliced(1);
    }
    const qsizetype separator = speakerSeparatorIndex(rest);
    if (separator >= 0) {
        const qsizetype length = Graphemes::count(rest.first(separator));
        if (length >= 1 && length <= kLongestSpeaker) {
            parts.speaker = rest.first(separator);
            rest = rest.sliced(separator + kSpeakerSeparator.size());
        }
    }
    parts.text = rest;
    return parts;
}

// The same few labels stand on most lines: lines with one label share one copy of it
// instead of allocating their own.
class SharedLabels {
public:
    QString label(QStringView text)
    {
        for (qsizetype i = 0; i < m_filled; ++i) {
            // Labels often differ only in their last character ("Speaker 1", "Speaker 2").
            const QString& known = m_recent[i];
            if (known.size() == text.size() && known.back() == text.back() && known == text)
                return known;
        }
        QString& slot = m_recent[m_next];
        slot = text.toString();
        m_next = (m_next + 1) % kKept;
        m_filled = std::min(m_filled + 1, kKept);
        return slot;
    }

private:
    static constexpr qsizetype kKept = 8;
    std::array<QString, kKept> m_recent;
    qsizetype m_next = 0;
    qsizetype m_filled = 0;
};

// The whole seconds a start is written as: an offset, or the clock time within the day.
qint64 writtenSeconds(double start, std::optional<int> dayStart)
{
    const qint64 whole = wholeSeconds(start);
    return dayStart ? (*dayStart + whole) % kSecondsPerDay : whole;
}

// Hours take two digits at least.
qsizetype hourDigits(qint64 hours)
{
    qsizetype digits = 2;
    for (qint64 rest = hours / 100; rest > 0; rest /= 10)
        ++digits;
    return digits;
}

// Counts the code units TranscriptTextWriter puts, so that a text is allocated once at its length.
struct TranscriptTextLength {
    qsizetype length = 0;

    void put(char16_t) { ++length; }
    void put(QStringView text) { length += text.size(); }
    void putOneLine(QStringView text) { length += text.size(); }
    void putTimestamp(qint64 seconds) { length += hourDigits(seconds / 3600) + 6; }
};

// Writes into a text allocated at the length TranscriptTextLength counted.
struct TranscriptTextWriter {
    char16_t* out;

    void put(char16_t c) { *out++ = c; }
    void put(QStringView text) { out = std::copy(text.utf16(), text.utf16() + text.size(), out); }
    // Line breaks within a part are written as spaces: each part keeps its one line.
    void putOneLine(QStringView text)
    {
        for (const QChar c : text)
            *out++ = Trimming::isLineBreak(c) ? u' ' : c.unicode();
    }
    // "hh:mm:ss", by hand: it runs once per line of every transcript written.
    void putTimestamp(qint64 seconds)
    {
        qint64 hours = seconds / 3600;
        const qsizetype digits = hourDigits(hours);
        for (qsizetype i = digits - 1; i >= 0; --i, hours /= 10)
            out[i] = char16_t(u'0' + hours % 10);
        out += digits;
        for (const qint64 part : {seconds / 60 % 60, seconds % 60}) {
            put(u':');
            put(char16_t(u'0' + part / 10));
            put(char16_t(u'0' + part % 10));
        }
    }
};

// The file's text part by part, each on its own line; the sink counts or writes.
template <typename Sink>
void putTranscript(const Transcript& transcript, std::optional<int> dayStart, Sink& sink)
{
    for (const QString& line : transcript.header) {
        sink.put(line);
        sink.put(u'\n');
    }
    sink.put(u'\n');
    for (qsizetype i = 0; i < transcript.segments.size(); ++i) {
        const Transcript::Segment& segment = transcript.segments[i];
        if (transcript.paragraphs && i > 0)
            sink.put(u'\n');
        if (segment.start) {
            sink.put(u'[');
            sink.putTimestamp(writtenSeconds(*segment.start, dayStart));
            sink.put(u']');
            sink.put(u' ');
        }
        if (segment.speaker) {
            sink.put(*segment.speaker);
            sink.put(kSpeakerSeparator);
        }
        sink.putOneLine(segment.text);
        sink.put(u'\n');
    }
    if (transcript.footer) {
        if (!transcript.segments.isEmpty())
            sink.put(u'\n');
        sink.put(*transcript.footer);
        sink.put(u'\n');
    }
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
    QList<QStringView> lines = fileLines(text);
    if (lines.back().isEmpty())
        lines.removeLast();

    Transcript transcript;
    const qsizetype headerCount = headerLength(lines);
    std::span<const QStringView> body(lines.constData(), size_t(lines.size()));
    if (headerCount >= 0) {
        for (const QStringView line : body.first(size_t(headerCount)))
            transcript.header.append(line.toString());
        body = body.subspan(size_t(headerCount) + 1);
    }

    if (!body.empty() && body.back().startsWith(signature()) && (body.size() == 1 || body[body.size() - 2].isEmpty())) {
        transcript.footer = body.back().toString();
        body = body.first(body.size() == 1 ? 0 : body.size() - 2);
    }

    bool layout = body.size() >= 3;
    for (size_t i = 0; layout && i < body.size(); ++i)
        layout = body[i].isEmpty() == (i % 2 == 1);
    transcript.paragraphs = layout;

    const std::optional<int> dayStart = transcript.dayStart();
    SharedLabels speakers;
    transcript.segments.reserve(qsizetype(layout ? body.size() / 2 + 1 : body.size()));
    for (size_t i = 0; i < body.size(); i += layout ? 2 : 1) {
        const LineParts parts = linePartsOf(body[i], dayStart);
        Segment& segment = transcript.segments.emplaceBack();
        segment.start = parts.start;
        if (parts.speaker)
            segment.speaker = speakers.label(*parts.speaker);
        segment.text = parts.text.toString();
    }
    return transcript;
}

QString Transcript::render() const
{
    const std::optional<int> start = dayStart();
    TranscriptTextLength length;
    putTranscript(*this, start, length);
    QString text(length.length, Qt::Uninitialized);
    TranscriptTextWriter writer{reinterpret_cast<char16_t*>(text.data())};
    putTranscript(*this, start, writer);
    Q_ASSERT(writer.out == reinterpret_cast<char16_t*>(text.data()) + text.size());
    return text;
}

QString Transcript::textURL(const QString& audioPath)
{
    return FilePaths::replacingExtension(audioPath, u"txt");
}

QList<QString> Transcript::speakers() const
{
    QList<QString> labels;
    // A set beside the list: a transcript may name a hundred thousand speakers.
    QSet<QString> seen;
    for (const Segment& segment : segments) {
        if (segment.speaker && !seen.contains(*segment.speaker)) {
            seen.insert(*segment.speaker);
            labels.append(*segment.speaker);
        }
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
    const qint64 whole = wholeSeconds(seconds);
    TranscriptTextLength length;
    length.putTimestamp(whole);
    QString text(length.length, Qt::Uninitialized);
    TranscriptTextWriter{reinterpret_cast<char16_t*>(text.data())}.putTimestamp(whole);
    return text;
}

std::function<QString(double start)> Transcript::startFormatter() const
{
    const std::optional<int> start = dayStart();
    if (!start)
        return &Transcript::formatTimestamp;
    return [day = *start](double seconds) { return formatTimestamp(double(writtenSeconds(seconds, day))); };
}

std::optional<double> Transcript::parseTimestamp(QStringView text)
{
    qint64 seconds = 0;
    const QChar* const stop = readTimestamp(text.begin(), text.end(), seconds);
    return stop && stop == text.end() ? std::optional(double(seconds)) : std::nullopt;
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
    qint64 hours = 0;
    qint64 minutes = 0;
    if ((zone[0] != u'+' && zone[0] != u'-') || !parseField(zone.sliced(1, 2), hours) || !parseField(zone.sliced(4, 2), minutes))
        return std::nullopt;
    return ClockStart{*date, int((zone[0] == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60))};
}

std::optional<int> Transcript::dayStart() const
{
    const std::optional<ClockStart> start = clock();
    if (!start)
        return std::nullopt;
    return int(modDay(start->secondsSince1970 + start->secondsFromGMT));
}

} // namespace pm
