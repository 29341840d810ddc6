#pragma once
// The recordings folder read as recordings: the values a listing gives (items with their
// tracks, transcript, edited copies and answers), the reader of recording names, and the
// listing itself: static functions and plain values, any thread. An instance is the live
// list of one folder, kept current in the background: main thread only.

#include "Recording/RecordedTrack.h"
#include "Recording/RecordingName.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class RecordingLibrary : public QObject {
    Q_OBJECT

public:
    struct FileStamp {
        std::optional<qint64> size;
        std::optional<QDateTime> modified;
        bool operator==(const FileStamp&) const = default;
    };

    struct Track {
        RecordedTrack::Kind kind = RecordedTrack::Kind::microphone;
        QString url;
        bool operator==(const Track&) const = default;
    };

    // A file named after a recording's base name, " - " and its own name: an edited copy
    // (".txt") or an answer (".md"). Also the entries the companions are picked from.
    struct NamedFile {
        QString name;
        QString url;
        std::optional<QDateTime> modified;
        bool operator==(const NamedFile&) const = default;
    };
    using Edit = NamedFile;
    using Analysis = NamedFile;

    struct Item {
        QString url;
        QString title;
        // Kept in UTC: the listing sorts and the sidebar groups thousands of these, and a
        // local date converts itself at every comparison.
        QDateTime date;
        QList<Track> tracks;
        std::optional<QDateTime> transcriptModified;
        QList<Edit> edits;
        std::optional<double> duration;
        QList<Analysis> analyses;
        FileStamp stamp;

        bool operator==(const Item&) const = default;

        bool hasTranscript() const { return transcriptModified.has_value(); }
        QString baseName() const;
        static constexpr QStringView kTranscriptExtension = u"txt";
        QString transcriptURL() const;   // the main file's path with the transcript's extension
        // Main file, tracks, transcript (when there is one), edited copies, answers.
        QStringList allFiles() const;
        // A copy whose edits hold the edit (replacing one with its URL), sorted by name.
        Item addingEdit(const Edit& edit) const;
    };

    struct Status {
        enum class Case { loading, ready, missingFolder, accessDenied, unreadable };
        Case kind = Case::loading;
        QString message;   // only for unreadable

        static Status loading() { return {Case::loading, {}}; }
        static Status ready() { return {Case::ready, {}}; }
        static Status missingFolder() { return {Case::missingFolder, {}}; }
        static Status accessDenied() { return {Case::accessDenied, {}}; }
        static Status unreadable(QString message) { return {Case::unreadable, std::move(message)}; }
        bool operator==(const Status&) const = default;
    };

    struct Listing {
        Status status;
        QList<Item> items;   // empty unless ready; newest first
    };

    using NameParser = RecordingName;

    // One shallow scan of the folder; reads the file system only.
    static Listing list(const QString& folder);
    // Whether `list` would show at least one recording; stops at the first one. Reads the
    // file system only.
    static bool holdsRecordings(const QString& folder);

    // The entries named base name + " - " + at least one more character, each renamed to
    // that rest, in the file manager's name order. An entry whose name also begins with a
    // longer base name of `recordings` (+ " - ") belongs to that recording instead.
    static QList<NamedFile> companions(const QString& baseName, const QList<NamedFile>& among,
                                       const QSet<QString>& recordings = {});

    // Every entry attached to the longest base name of `recordings` that begins its name
    // (+ " - "), keyed by that base name, each list in name order.
    static QHash<QString, QList<NamedFile>> companionsByRecording(const QSet<QString>& recordings,
                                                                  const QList<NamedFile>& among);

    // The file manager's order of names: case-insensitive, digit runs by value, in the
    // user's locale (English rules when the locale is "C"). Negative, zero or positive.
    static int compareNames(const QString& first, const QString& second);
    static void sortByName(QList<NamedFile>& files);

    // Seconds of audio in the file: its frames over its own sample rate; absent when it
    // can't be read as audio. Any thread.
    static std::optional<double> readDuration(const QString& path);
    // "m:ss", or "h:mm:ss" from an hour on (hours not wrapped); "0:00" for a value that
    // isn't finite or is negative.
    static QString formatDuration(double seconds);

    // The earliest date: stands in for a date the file system doesn't give.
    static QDateTime distantPast();

    // The live library of one folder (main thread only).
    struct LinksChange;   // RecordingLibraryLinksChange.h
    struct Seams;         // RecordingLibrarySeams.h: the effects checks replace
    using ProblemReporter = std::function<void(const QString& title, const QString& message)>;
    using LinksHandler = std::function<void(const LinksChange& change)>;

    RecordingLibrary(const QString& folder, double watchDelay, QObject* parent = nullptr);
    // `onLinksChanged` hears of each pass that linked files to their recordings anew.
    RecordingLibrary(const QString& folder, double watchDelay, const Seams& seams, LinksHandler onLinksChanged = {},
                     QObject* parent = nullptr);
    ~RecordingLibrary() override;

    const QString& folder() const;
    const QList<Item>& items() const;
    const Status& status() const;
    bool isWatching() const;
    int listingCount() const;
    int durationReadCount() const;
    // A listing pass runs, its duration reads included, or the tagging one started (whose end
    // lists again): false once the library has settled on what the folder holds.
    bool isRefreshing() const;
    double watchDelay() const;
    bool linksRecordings() const;
    void setLinksRecordings(bool links);
    void setReportProblem(ProblemReporter report);
    // Keeps the durations read in this file, so that a later library finds them without
    // opening the audio again; read by the first listing after it is set.
    void setDurationsFile(const QString& path);

    void setFolder(const QString& folder);
    void startWatching();
    void stopWatching();
    // Asks for a listing pass; never waits for it.
    void refresh();
    void recordingAdded(const QString& url);
    void recordingChanged(const std::optional<QString>& from, const std::optional<Item>& to);
    std::optional<Item> item(const QString& url) const;

Q_SIGNALS:
    void folderChanged();
    void itemsChanged();
    // Durations came in for these listed items (their paths), with new stamps for files the
    // tagging rewrote; nothing else of the list changed.
    void durationsChanged(const QStringList& urls);
    void statusChanged();
    void isWatchingChanged();

private:
    struct State;   // RecordingLibraryState.h
    std::unique_ptr<State> m_state;
};

} // namespace pm
