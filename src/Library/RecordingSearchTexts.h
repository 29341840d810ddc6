#pragma once
// What the recordings search looks through, and the look itself: each recording's title and
// transcript, prepared once (SearchText) and matched on one thread per usable core. Of each
// transcript only its words are kept (SearchWords), with their signature (SearchTextSignature):
// the text itself would cost as much memory as the file, and each later look would compare all
// of it; the signature spares comparing most of the transcripts that lack a term. A large
// transcript is read in pieces (SearchPieces) that the threads share. Owns the transcripts'
// words, by recording and for the modification date each was read for; for the list of recordings
// looked through last, each one's prepared title and where its transcript was found, and the
// terms and matches of the last look (a narrower look goes through its matches only); and the
// threads that help each look, kept between looks since starting threads costs more than a
// look. One look at a time, from any thread: a look that was replaced may still run for a
// moment, and the next one waits for it.

#include "Foundation/ThreadCrew.h"
#include "Library/RecordingLibrary.h"
#include "Library/SearchFile.h"
#include "Library/SearchPieces.h"
#include "Library/SearchTextSignature.h"
#include "Library/TextBlocks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace pm {

class RecordingSearchTexts {
public:
    // A transcript file, opened by its folder (a path that ends in a separator) and its name in
    // the file system's bytes; absent when it can't be. Called on the looking threads.
    using Opener = std::function<std::optional<SearchFile>(QStringView folder, const char* name)>;

    // A file of more than `pieceSize` bytes is read in pieces.
    explicit RecordingSearchTexts(Opener open, qint64 pieceSize = SearchPieces::kPieceSize);
    ~RecordingSearchTexts();
    RecordingSearchTexts(const RecordingSearchTexts&) = delete;
    RecordingSearchTexts& operator=(const RecordingSearchTexts&) = delete;

    // The main files of the items that hold every term (prepared) in the title or the
    // transcript; absent once stopped.
    std::optional<QSet<QString>> matching(const QList<QByteArray>& terms, const QList<RecordingLibrary::Item>& items,
                                          const std::stop_token& token);

private:
    struct Transcript {
        std::optional<QDateTime> modified;
        QByteArrayView text;   // in m_blocks: the transcript's words
        SearchTextSignature signature;   // of the text
    };
    // The terms of a look, and their signatures.
    struct Terms {
        const QList<QByteArray>& bytes;
        std::vector<SearchTextSignature> signatures;
    };
    // One item of the list looked through last.
    struct Place {
        std::optional<QByteArray> title;
        // The transcript held for the item when the holdings had this version (0: not looked
        // up); absent when none was held. Good until the holdings change. Its signature is
        // copied here, where the look goes from item to item, instead of into the holdings.
        quint64 lookedUpAt = 0;
        std::optional<QByteArrayView> transcript;
        SearchTextSignature signature;
    };
    // The terms of the last whole look over m_items and the positions that matched.
    struct LastLook {
        QList<QByteArray> terms;
        std::vector<qsizetype> matches;
    };
    struct Outcome {
        bool matches = false;
        std::optional<Transcript> read;       // a transcript read for this look, held after it
        std::optional<SearchFile> large;      // a file to read in pieces, once the items are done
    };
    // A piece of a large file, and its words once read.
    struct Piece {
        size_t outcome = 0;
        qsizetype index = 0;
        std::optional<QByteArrayView> words;
    };

    using Missing = QVarLengthArray<qsizetype, 8>;   // indices of terms
    static Missing missingFrom(const Terms& terms, QByteArrayView title);
    static bool holdsAll(const Terms& terms, const Missing& missing, QByteArrayView text,
                         const SearchTextSignature& signature);
    // The look's threads, each for the items or pieces it takes.
    Outcome judge(const Terms& terms, const RecordingLibrary::Item& item, Place& place);
    const Transcript* held(const RecordingLibrary::Item& item) const;
    std::optional<Transcript> prepared(const SearchFile& file, const std::optional<QDateTime>& modified);
    void readPiece(const std::vector<Outcome>& outcomes, Piece& piece, TextBlocks& words);
    // The looking thread, sharing the pieces of the large files out and then judging those.
    void readLarge(const Terms& terms, const std::vector<qsizetype>& candidates,
                   std::vector<Outcome>& outcomes, const std::stop_token& token);
    // The looking thread alone, once the others are done.
    void hold(const QString& url, const Transcript& transcript);
    void compactWhenWasteful();

    const Opener m_open;
    const qint64 m_pieceSize;
    const QByteArray m_siteURL;
    std::mutex m_mutex;
    std::unique_ptr<TextBlocks> m_blocks;
    QHash<QString, Transcript> m_transcripts;   // by the recording's main file
    qsizetype m_heldBytes = 0;   // of the texts in m_transcripts; the rest of m_blocks is replaced ones
    quint64 m_version = 1;       // changes whenever m_transcripts does
    QList<RecordingLibrary::Item> m_items;
    std::vector<Place> m_places;
    std::optional<LastLook> m_lastLook;
    ThreadCrew m_helpers;   // last: its threads are done before the rest goes
};

} // namespace pm
