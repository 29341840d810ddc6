#include "Transcription/Transcript.h"

#include "Foundation/BackgroundRelease.h"
#include "Foundation/Cancellation.h"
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

namespace pm {

namespace {

constexpr qsizetype kLongestHeaderIndex = 10;
constexpr qsizetype kLongestSpeaker = 60;
// What a reader expects of a line until it has read some.
constexpr qsizetype kUsualLineLength = 64;
// Texts up to this length are shared with the same text on a line just before.
constexpr qsizetype kLongestSharedText = 24;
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

// A line read up to its line feed, without the carriage return that belongs to the break.
QStringView withoutReturn(QStringView line)
{
    return line.endsWith(u'\r') ? line.chopped(1) : line;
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

// The same few labels stand on most lines, and short answers ("Okay.") come back often:
// lines with one of them share one copy of it instead of allocating their own.
class SharedTexts {
public:
    // `text` is not empty.
    QString shared(QStringView text)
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

// The text of a line read across pieces, in place of its line: the line's memory becomes the
// text's instead of being copied, as one such line may hold megabytes.
QString takenText(QString& line, QStringView text)
{
    if (text.isEmpty())
        return text.toString();
    const qsizetype from = text.data() - line.constData();
    line.truncate(from + text.size());
    line.remove(0, from);
    return std::move(line);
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

// The lines before the first empty line are the header when there are at most eleven of them
// and they don't read as timed lines. A line beginning with the signature marks a written
// header outright, so that a title such as "[10:30] Standup" keeps it too. The footer and the
// paragraph layout are known only at the end: until then every body line is a segment, and
// the last two lines may still turn out to be the footer and the empty line before it.
struct Transcript::Reader::State {
    const QChar signatureStart = signature().front();  // read once: most lines differ in it
    Transcript transcript;
    QString carry;  // the start of a line that the last piece cut
    QList<QString> opening;  // the first lines while the header is undecided
    bool headerDecided = false;
    std::optional<int> dayStart;
    qsizetype expectedLength = 0;
    SharedTexts speakers;
    SharedTexts shortTexts;
    qsizetype bodyLines = 0;
    std::optional<qsizetype> layoutBrokenAt;  // the first body line out of the paragraph layout
    bool lastEmpty = false;
    bool beforeLastEmpty = false;
    std::optional<QString> lastSignature;  // the last body line when it begins with the signature

    void addLines(QStringView text)
    {
        qsizetype start = 0;
        qsizetype end = text.indexOf(u'\n');
        if (end >= 0 && !carry.isEmpty()) {
            carry.append(text.first(end));
            QString line = std::exchange(carry, QString());
            takeLine(withoutReturn(line), &line);
            start = end + 1;
            end = text.indexOf(u'\n', start);
        }
        for (; end >= 0; end = text.indexOf(u'\n', start)) {
            takeLine(withoutReturn(text.sliced(start, end - start)), nullptr);
            start = end + 1;
        }
        carry.append(text.sliced(start));
    }

    // `owner`, when given, holds the line alone and may give up its memory.
    void takeLine(QStringView line, QString* owner)
    {
        if (headerDecided) {
            takeBodyLine(line, owner);
            return;
        }
        opening.append(line.toString());
        if (line.isEmpty())
            decideHeader(opening.size() - 1);
        else if (opening.size() > kLongestHeaderIndex)
            decideHeader(-1);
    }

    // `empty`: the index of the first empty line; -1 when there is none among the first lines.
    void decideHeader(qsizetype empty)
    {
        headerDecided = true;
        QList<QString> lines = std::exchange(opening, {});
        qsizetype bodyStart = 0;
        if (empty >= 0) {
            const QList<QString> before = lines.first(empty);
            const bool hasSourceLine = std::any_of(before.begin(), before.end(), [](const QString& l) { return l.startsWith(signature()); });
            const bool timed = std::any_of(before.begin(), before.end(), [](const QString& l) { return leadingTime(l).has_value(); });
            if (hasSourceLine || !timed) {
                transcript.header = before;
                bodyStart = empty + 1;
            }
        }
        dayStart = transcript.dayStart();
        for (qsizetype i = bodyStart; i < lines.size(); ++i)
            takeBodyLine(lines[i], &lines[i]);
    }

    void takeBodyLine(QStringView line, QString* owner)
    {
        const qsizetype index = bodyLines++;
        const bool empty = line.isEmpty();
        if (!layoutBrokenAt && empty != (index % 2 == 1))
            layoutBrokenAt = index;
        beforeLastEmpty = std::exchange(lastEmpty, empty);
        if (!empty && line.front() == signatureStart && line.startsWith(signature()))
            lastSignature = line.toString();
        else
            lastSignature.reset();
        const LineParts parts = linePartsOf(line, dayStart);
        Segment& segment = transcript.segments.emplaceBack();
        segment.start = parts.start;
        if (parts.speaker)
            segment.speaker = speakers.shared(*parts.speaker);
        if (owner)
            segment.text = takenText(*owner, parts.text);
        else if (!parts.text.isEmpty() && parts.text.size() <= kLongestSharedText)
            segment.text = shortTexts.shared(parts.text);
        else
            segment.text = parts.text.toString();
    }
};

Transcript::Reader::Reader(qsizetype length) : m_state(std::make_unique<State>())
{
    m_state->expectedLength = length;
}

Transcript::Reader::~Reader()
{
    // A reader given up part way holds what it read, segment by segment: the release thread frees
    // it, and at the exit the system takes it back, so that a cancelled read ends at once.
    BackgroundRelease::release(std::shared_ptr<State>(std::move(m_state)));
}

void Transcript::Reader::add(QStringView text)
{
    State& state = *m_state;
    // Room for the piece's lines at a usual length, then for the whole text's at the first
    // piece's: the list then seldom grows, which would leave its old copies behind.
    const bool first = state.transcript.segments.capacity() == 0;
    if (first)
        state.transcript.segments.reserve(text.size() / kUsualLineLength + 1);
    state.addLines(text);
    const qsizetype lines = state.opening.size() + state.bodyLines;
    if (first && state.expectedLength > text.size() && lines > 0)
        state.transcript.segments.reserve(qsizetype(double(state.expectedLength) / double(text.size()) * double(lines) * 1.05) + 1);
}

std::optional<Transcript> Transcript::Reader::part() const
{
    const State& state = *m_state;
    // Only a layout already broken is sure not to be the paragraph layout.
    const qsizetype settled = state.bodyLines - 2;
    if (!state.headerDecided || settled <= 0 || !state.layoutBrokenAt || *state.layoutBrokenAt >= settled)
        return std::nullopt;
    Transcript part;
    part.header = state.transcript.header;
    part.segments = state.transcript.segments.first(settled);
    return part;
}

Transcript Transcript::Reader::finish()
{
    State& state = *m_state;
    // A text that ends with a line feed has no line after it.
    if (!state.carry.isEmpty()) {
        QString line = std::exchange(state.carry, QString());
        state.takeLine(line, &line);
    }
    if (!state.headerDecided)
        state.decideHeader(-1);
    Transcript& transcript = state.transcript;
    qsizetype body = state.bodyLines;
    if (state.lastSignature && (body == 1 || state.beforeLastEmpty)) {
        transcript.footer = std::move(state.lastSignature);
        const qsizetype dropped = body == 1 ? 1 : 2;
        transcript.segments.resize(body - dropped);
        body -= dropped;
    }
    transcript.paragraphs = body >= 3 && (!state.layoutBrokenAt || *state.layoutBrokenAt >= body);
    if (transcript.paragraphs) {
        Segment* const segments = transcript.segments.data();
        qsizetype kept = 0;
        for (qsizetype i = 0; i < body; i += 2)
            segments[kept++] = std::move(segments[i]);
        transcript.segments.resize(kept);
    }
    return std::move(transcript);
}

Transcript Transcript::parse(QStringView text)
{
    Reader reader;
    reader.add(text);
    return reader.finish();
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
    // A set beside the list, its room made at once: a transcript may name a hundred thousand
    // speakers.
    QSet<QString> seen;
    seen.reserve(segments.size());
    for (qsizetype line = 0; line < segments.size(); ++line) {
        Cancellation::checkAtStep(line);
        const Segment& segment = segments.at(line);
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

std::function<qsizetype(double start)> Transcript::startLength() const
{
    return [day = dayStart()](double seconds) {
        TranscriptTextLength length;
        length.putTimestamp(writtenSeconds(seconds, day));
        return length.length;
    };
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
