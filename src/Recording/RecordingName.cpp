/*
 * Reads a recording's date and title, or a track's kind and possible recordings, from a file's
 * base name. parse() checks that the name is long enough for a date prefix, reads that in plain
 * ASCII form and, when the user's digits differ, in the user's locale as well, and lets
 * titleAfterPrefix() cut the title from the rest. A name without a readable date is returned whole
 * as the title. track() works apart from this on the end of the name, looking for the words that
 * the exporter adds for separate tracks.
 */
#include "Recording/RecordingName.h"

#include "Foundation/NumberParsing.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>

namespace pm {

namespace {

// readPOSIX() takes the same layout apart by fixed positions, so the two must change together.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH.mm");

bool isASCIIDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

std::optional<int> number(QStringView text)
{
    int value = 0;
    for (const QChar c : text) {
        if (!isASCIIDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The writers' form: ASCII digits, Gregorian, current time zone. A reading counts only when
// writing it back gives the same text, which rejects impossible dates, missing leading
// zeros and times that a daylight-saving change skips.
std::optional<QDateTime> readPOSIX(QStringView prefix)
{
    // The positions must exist, which parse() sees to by checking the length first.
    if (prefix[4] != u'-' || prefix[7] != u'-' || prefix[10] != u' ' || prefix[13] != u'.')
        return std::nullopt;
    const auto year = number(prefix.mid(0, 4));
    const auto month = number(prefix.mid(5, 2));
    const auto day = number(prefix.mid(8, 2));
    const auto hour = number(prefix.mid(11, 2));
    const auto minute = number(prefix.mid(14, 2));
    if (!year || !month || !day || !hour || !minute)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime local(date, time);
    if (!local.isValid() || local.date() != date || local.time() != time)
        return std::nullopt;
    return local.toUTC();
}

// Whether a grapheme cluster boundary lies at the offset; only non-ASCII text can join
// across it.
bool isBoundary(const QString& text, qsizetype offset)
{
    // A combining mark right after the prefix belongs to its last digit, and cutting there would
    // split a character; ASCII text can skip the costlier search.
    if (offset <= 0 || offset >= text.size() || text[offset].unicode() < 0x80)
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(offset);
    return finder.isAtBoundary();
}

// Spaces and tabs, not line breaks.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString titleAfterPrefix(const QString& name)
{
    const qsizetype length = RecordingName::kDatePrefixLength;
    if (name.size() == length || name[length] != u' ' || !isBoundary(name, length + 1))
        return name;
    QStringView rest = QStringView(name).mid(length);
    while (!rest.isEmpty() && isBlank(rest.front()))
        rest = rest.mid(1);
    while (!rest.isEmpty() && isBlank(rest.back()))
        rest.chop(1);
    return rest.isEmpty() ? name : rest.toString();
}

// The platform's integer reading: an optional sign, then digits only.
std::optional<qint64> plainInteger(QStringView text)
{
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isASCIIDigit))
        return std::nullopt;
    // A plus sign is taken off and a minus kept: "+3" is parsed as "3", "-3" as it stands.
    return NumberParsing::parseInteger(text.front() == u'+' ? text.mid(1) : text);
}

std::optional<RecordingName::TrackName> trackOfKind(const QString& name, RecordedTrack::Kind kind)
{
    const QString ending = QLatin1String(" - ") + RecordingName::trackWord(kind);
    // The last occurrence counts, so a title may hold the word itself: "A - Microphone -
    // Microphone" is a track of "A - Microphone".
    const qsizetype at = name.lastIndexOf(ending);
    if (at < 0)
        return std::nullopt;
    const QString prefix = name.left(at);
    const QStringView rest = QStringView(name).mid(at + ending.size());
    if (rest.isEmpty())
        return RecordingName::TrackName{kind, {prefix}};
    if (rest.front() != u' ')
        return std::nullopt;
    const auto n = plainInteger(rest.mid(1));
    if (!n || *n < 2)
        return std::nullopt;
    // The number may match the recording's own or belong to the track's name alone, so both are
    // offered: "Standup - Microphone 2" gives "Standup 2", then "Standup".
    return RecordingName::TrackName{kind, {prefix + u' ' + QString::number(*n), prefix}};
}

} // namespace

RecordingName::RecordingName()
    : m_userLocale(QLocale::system())
{
    // With ASCII digits and the Gregorian calendar the user's formatter reads exactly
    // what the first one reads, and a tie goes to the first: it can be left out.
    m_userDigitsDiffer = m_userLocale.zeroDigit() != QLatin1String("0");
}

std::optional<QDateTime> RecordingName::readUserLocale(QStringView prefix) const
{
    const QString text = prefix.toString();
    const QDateTime read = m_userLocale.toDateTime(text, kDateFormat);
    if (!read.isValid() || m_userLocale.toString(read, kDateFormat) != text)
        return std::nullopt;
    return read.toUTC();
}

RecordingName::Reading RecordingName::parse(
    const QString& baseName, const std::optional<QDateTime>& created) const
{
    if (baseName.size() < kDatePrefixLength || !isBoundary(baseName, kDatePrefixLength))
        return {baseName, std::nullopt};
    const QStringView prefix = QStringView(baseName).left(kDatePrefixLength);
    std::optional<QDateTime> date = readPOSIX(prefix);
    if (m_userDigitsDiffer) {
        const auto other = readUserLocale(prefix);
        const auto distance = [&](const QDateTime& reading) {
            return std::llabs(reading.msecsTo(*created));
        };
        // created is tested before distance() runs, since that dereferences it. Without a creation
        // time, the locale's reading serves when the first one failed; with one, it can also win
        // by being strictly nearer: 10 minutes off beats 60.
        if (other && (!date || (created && distance(*other) < distance(*date))))
            date = other;
    }
    if (!date)
        return {baseName, std::nullopt};
    return {titleAfterPrefix(baseName), date};
}

std::optional<RecordingName::TrackName> RecordingName::track(const QString& baseName)
{
    // A title with both words is settled by its ending: "A - Microphone - System Audio" fails as a
    // microphone track, because what follows the word isn't a number, and is found as system
    // audio.
    for (const RecordedTrack::Kind kind : allCases<RecordedTrack::Kind>()) {
        if (auto found = trackOfKind(baseName, kind))
            return found;
    }
    return std::nullopt;
}

QString RecordingName::trackWord(RecordedTrack::Kind kind)
{
    // These words go into file names that track() must recognise again, so they aren't translated.
    switch (kind) {
    case RecordedTrack::Kind::microphone:
        return QStringLiteral("Microphone");
    case RecordedTrack::Kind::systemAudio:
        return QStringLiteral("System Audio");
    }
    return {};
}

} // namespace pm

