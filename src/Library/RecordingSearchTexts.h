#pragma once
// What the recordings search looks through, and the look itself: each recording's title and
// transcript, prepared (SearchText) and matched by a plain byte search, on one thread per
// usable core. A transcript is read in pieces of a few hundred kilobytes (SearchPieces) that the
// threads share, so that a look never holds much of a file at once. Of the prepared pieces it
// keeps as many as fit within a fifth of the transcripts' total size, half the largest
// transcript and kMostKept, and of every other piece a signature (SearchSignature), under a
// hundredth of a long piece's size and up to a fifth of a short transcript's, made as the piece
// is prepared or as its kept text goes: a later look searches the kept pieces and reads again
// only those whose signatures may hold a term, which for a rare word is a handful, where keeping every prepared text would
// hold as much as the text and folding everything again costs as much as the first look.
// Owns the kept texts and signatures, by recording and for the modification date and size each
// was read for; for the list of recordings looked through last, each one's prepared title and
// where its transcript was found, and the terms and matches of the last look (a narrower look
// goes through its matches only); and the threads that help each look, kept between looks since
// starting threads costs more than a look. One look at a time, from any thread: a look that
// was replaced may still run for a moment, and the next one waits for it.

#include "Foundation/ThreadCrew.h"
#include "Library/RecordingLibrary.h"
#include "Library/SearchFile.h"
#include "Library/SearchPieces.h"
#include "Library/SearchSignature.h"
#include "Library/TextBlocks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <atomic>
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

    // Prepared text is kept up to a fifth of the transcripts' size, so that with the titles,
    // signatures and tables the search holds no more than a quarter; never more than kMostKept,
    // which leaves room for those within 128 MB; nor more than half the largest transcript, so
    // that a look holds no more than one and a half times that at its peak; and up to
    // kLeastKept however small the library.
    static constexpr qint64 kKeptShare = 5;
    static constexpr qint64 kLargestShare = 2;
    static constexpr qsizetype kMostKept = qsizetype(120) << 20;
    static constexpr qsizetype kLeastKept = qsizetype(1) << 20;

    // A file of more than `pieceSize` bytes is read in pieces; up to `leastKept` bytes are kept
    // however small the library.
    explicit RecordingSearchTexts(Opener open, qint64 pieceSize = SearchPieces::kPieceSize,
                                  qsizetype leastKept = kLeastKept);
    ~RecordingSearchTexts();
    RecordingSearchTexts(const RecordingSearchTexts&) = delete;
    RecordingSearchTexts& operator=(const RecordingSearchTexts&) = delete;

    // The main files of the items that hold every term (prepared) in the title or the
    // transcript; absent once stopped.
    std::optional<QSet<QString>> matching(const QList<QByteArray>& terms, const QList<RecordingLibrary::Item>& items,
                                          const std::stop_token& token);

    // The bytes of prepared text kept now.
    qsizetype keptBytes() const { return m_keptBytes.load(std::memory_order_relaxed); }

private:
    // A transcript as it was read: each piece's prepared text, in m_blocks, or absent where
    // that piece isn't kept; and each piece's signature.
    struct Transcript {
        std::optional<QDateTime> modified;
        qint64 size = 0;
        std::vector<std::optional<QByteArrayView>> pieces;
        std::vector<SearchSignature> signatures;
    };
    // One item of the list looked through last.
    struct Place {
        std::optional<QByteArray> title;
        // The kept text of the item's transcript when the holdings had this version (0: not
        // looked up), when it is kept whole in one piece. Good until the holdings change.
        quint64 lookedUpAt = 0;
        const Transcript* transcript = nullptr;
        std::optional<QByteArrayView> kept;
        qint64 size = 0;
    };
    // The terms of the last whole look over m_items and the positions that matched.
    struct LastLook {
        QList<QByteArray> terms;
        std::vector<qsizetype> matches;
    };
    using Missing = QVarLengthArray<qsizetype, 8>;   // indices of terms
    struct Outcome {
        bool matches = false;
        std::optional<Transcript> read;       // a transcript read for this look, kept after it
        std::optional<SearchFile> large;      // a file to read in pieces, once the items are done
        Missing missing;                      // for a large file: the terms its title lacks
    };
    // A piece of a large file: which terms it holds (one flag per missing term), once read.
    struct Piece {
        size_t outcome = 0;
        qsizetype index = 0;
        bool read = false;
        std::optional<QByteArrayView> kept;
        SearchSignature signature;
        QVarLengthArray<bool, 8> holds;
    };

    static Missing missingFrom(const QList<QByteArray>& terms, QByteArrayView title);
    static bool holdsAll(const QList<QByteArray>& terms, const Missing& missing, QByteArrayView text);
    // Whether the signatures tell that the transcript lacks one of the missing terms.
    static bool lacksOne(const QList<QByteArray>& terms, const Missing& missing, const Transcript& transcript);
    // Whether the signature tells that the piece holds none of them.
    static bool holdsNone(const QList<QByteArray>& terms, const Missing& missing, const SearchSignature& signature);
    // The look's threads, each for the items or pieces it takes.
    Outcome judge(const QList<QByteArray>& terms, const RecordingLibrary::Item& item, Place& place);
    const Transcript* held(const RecordingLibrary::Item& item) const;
    std::optional<QByteArrayView> keptCopy(QByteArrayView prepared);
    // The text's signature, counted into the look's.
    SearchSignature madeSignature(QByteArrayView prepared);
    void judgePiece(const QList<QByteArray>& terms, const std::vector<Outcome>& outcomes, Piece& piece,
                    const Transcript* earlier);
    // The looking thread, sharing the pieces of the large files out and then judging those.
    void readLarge(const QList<QByteArray>& terms, const std::vector<qsizetype>& candidates,
                   std::vector<Outcome>& outcomes, const std::stop_token& token);
    // The looking thread alone, once the others are done.
    void hold(const QString& url, Transcript transcript);
    // Kept text and signatures within `budget`, kept text going signed.
    void keepWithin(qsizetype budget);
    void letGo(Transcript& transcript, size_t index);
    static qsizetype signatureBytes(const Transcript& transcript);
    void compactWhenWasteful();
    qsizetype budget() const;
    // Counts a transcript of `size` bytes into the look's total and largest. Any looking thread.
    void seen(qint64 size);

    const Opener m_open;
    const qint64 m_pieceSize;
    const qsizetype m_leastKept;
    const QByteArray m_siteURL;
    std::mutex m_mutex;
    std::unique_ptr<TextBlocks> m_blocks;
    QHash<QString, Transcript> m_transcripts;   // by the recording's main file
    // Of the texts in m_transcripts; the rest of m_blocks is replaced ones. Threads add what they keep.
    std::atomic<qsizetype> m_keptBytes{0};
    // Of the signatures in m_transcripts, which leave that much less for texts.
    std::atomic<qsizetype> m_signatureBytes{0};
    // Of the signatures the look in progress made so far.
    std::atomic<qsizetype> m_madeSignatureBytes{0};
    // The size of the transcripts the look in progress came to, and that of the last whole look.
    std::atomic<qint64> m_seenBytes{0};
    qint64 m_totalBytes = 0;
    // The same for the largest transcript.
    std::atomic<qint64> m_seenLargest{0};
    qint64 m_largestBytes = 0;
    quint64 m_version = 1;       // changes whenever m_transcripts does
    QList<RecordingLibrary::Item> m_items;
    std::vector<Place> m_places;
    std::optional<LastLook> m_lastLook;
    ThreadCrew m_helpers;   // last: its threads are done before the rest goes
};

} // namespace pm
