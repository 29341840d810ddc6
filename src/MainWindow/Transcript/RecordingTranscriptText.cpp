// The pure functions over the transcript view's text: time links, the playing segment and the
// search matches.

#include "MainWindow/Transcript/RecordingTranscriptView.h"

#include "Foundation/NumberParsing.h"

#include <QUrl>
#include <algorithm>

namespace pm {

namespace {

QLatin1String timePrefix()
{
    static const QString prefix = QString::fromLatin1(RecordingTranscriptView::kTimeScheme) + QLatin1Char(':');
    static const QByteArray latin = prefix.toLatin1();
    return QLatin1String(latin);
}

} // namespace

QString RecordingTranscriptView::link(double start)
{
    QString number = QString::number(start, 'g', QLocale::FloatingPointShortest);
    // Written as a double describes itself: "75.0", not "75".
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
        number += QStringLiteral(".0");
    return timePrefix() + number;
}

std::optional<double> RecordingTranscriptView::time(const QString& link)
{
    if (!link.startsWith(timePrefix()))
        return std::nullopt;
    return NumberParsing::parseDouble(QStringView(link).sliced(timePrefix().size()));
}

std::optional<double> RecordingTranscriptView::time(const QUrl& link)
{
    return time(link.toString(QUrl::FullyEncoded));
}

namespace {

// The last of the first `count` items whose start is known and at most kLead after the time.
template <typename Item>
std::optional<int> lastStartedBy(double time, const QList<Item>& items, qsizetype count)
{
    for (qsizetype i = count - 1; i >= 0; --i)
        if (items[i].start && *items[i].start <= time + RecordingTranscriptView::kLead)
            return int(i);
    return std::nullopt;
}

} // namespace

std::optional<int> RecordingTranscriptView::segment(double time, const QList<SegmentRange>& segments)
{
    return lastStartedBy(time, segments, segments.size());
}

std::optional<int> RecordingTranscriptView::segment(double time, const QList<Transcript::Segment>& segments,
                                                    qsizetype count)
{
    return lastStartedBy(time, segments, count);
}

QList<RecordingTranscriptView::Range> RecordingTranscriptView::matches(const QStringList& terms, const QString& text)
{
    return TranscriptMatches::inText(terms, text);
}

} // namespace pm
