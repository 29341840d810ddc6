#pragma once
// The transcript text file as a value: header lines, one segment per body line, the
// signature footer and the paragraph layout; reads (at once or piece by piece) and writes the
// file's text format. A plain value; any thread.

#include "Detection/CalendarEvent.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

struct TranscriptEdit;

struct Transcript {
    struct Segment {
        std::optional<double> start;  // seconds from the recording's start; none when untimed
        std::optional<QString> speaker;
        QString text;  // one line

        bool operator==(const Segment&) const = default;
    };

    QList<QString> header;
    QList<Segment> segments;
    std::optional<QString> footer;
    bool paragraphs = false;  // segments separated by empty lines

    bool operator==(const Transcript&) const = default;

    // "Transcribed with " and the product's web address: the footer line.
    static const QString& signature();
    // "Edited: ", which the edit note line begins with.
    static constexpr QLatin1String editNotePrefix{"Edited: "};
    // " · ": between the items of every header line the program writes (source, attendees, edit note).
    inline static const QString editNoteSeparator = QStringLiteral(" \u00B7 ");

    static Transcript parse(QStringView text);
    QString render() const;

    // Reads the text as parse() does, piece by piece, so that a large file's text need not be
    // held whole; tells early what the rest can't change. One thread at a time.
    class Reader {
    public:
        // `length`: the characters the whole text is expected to have, to make room for its
        // segments at once.
        explicit Reader(qsizetype length = 0);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        // The text's next piece; pieces may end anywhere, even inside a line.
        void add(QStringView text);
        // The header and the first segments exactly as the whole text gives them, once what
        // was added settles them; none before, or while no segment is settled. Never the footer.
        std::optional<Transcript> part() const;
        // The transcript of all that was added; the reader is spent.
        Transcript finish();

    private:
        struct State;
        std::unique_ptr<State> m_state;
    };

    // The recording's path with its extension replaced by "txt".
    static QString textURL(const QString& audioPath);

    // Distinct speaker labels in order of first appearance. Throws CancellationError part way
    // once the task it runs for (Cancellation::current()) is cancelled.
    QList<QString> speakers() const;
    // Keys are old labels; a new name that cleans to nothing leaves that speaker as it was.
    Transcript renamingSpeakers(const QMap<QString, QString>& names) const;
    static QString cleanSpeakerName(QStringView name);

    QList<CalendarEvent::Attendee> attendees() const;
    static QString attendeesLine(const QList<CalendarEvent::Attendee>& attendees);

    std::optional<QString> editNote() const;
    QList<QString> editItems() const;

    struct ClockStart {
        qint64 secondsSince1970 = 0;
        int secondsFromGMT = 0;
    };

    // The recording's start and zone the edit note gives for clock times; none without one.
    std::optional<ClockStart> clock() const;

    // The latest time, in seconds, that a transcript or its subtitles write; a later one
    // (only a damaged or hand-made file holds one) is written as this.
    static constexpr double latestTime = 9.0e15;

    static QString formatTimestamp(double seconds);
    // How the file writes a segment's start: hh:mm:ss from the recording's start, or the
    // time of day when the edit note says the times are clock times.
    std::function<QString(double start)> startFormatter() const;
    // The characters startFormatter()'s text of the start has, without making it.
    std::function<qsizetype(double start)> startLength() const;
    static std::optional<double> parseTimestamp(QStringView text);

    // Edited copies (TranscriptEdit.cpp). Throws CancellationError part way once the task it
    // runs for (Cancellation::current()) is cancelled.
    Transcript applying(const TranscriptEdit& edit, const std::optional<QDateTime>& recordingStart,
                        const QTimeZone& timeZone) const;
    static QList<Segment> segmentsWithin(const QList<Segment>& segments, double lower, double upper);
    static QString shortened(const QString& text, int words);
    // The text without words said twice in a row; the rule lives beside filler removal.
    static QString removingDoubledWords(const QString& text);

private:
    inline static const QString& attendeesSeparator = editNoteSeparator;

    // The clock's second of the day when the edit note names the recording's start: the
    // file's times are then local clock times, not offsets.
    std::optional<int> dayStart() const;
};

} // namespace pm

// Lists of segments grow by moving their memory, not segment by segment.
Q_DECLARE_TYPEINFO(pm::Transcript::Segment, Q_RELOCATABLE_TYPE);
