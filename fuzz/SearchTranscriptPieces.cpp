// A transcript file's bytes as the recordings search reads a large one: cut into pieces (the
// first byte picks the piece size), which together are the whole file, each cut right after a
// word break; and the words of the pieces, added together, are the words of the whole text
// prepared, without the product's address, each once; none when the bytes are not UTF-8. The
// same words read whole, after another file's; and no signature rules out a term of a word.

#include "Core/ParleyminderAddresses.h"
#include "FuzzCheck.h"
#include "Library/SearchPieces.h"
#include "Library/SearchText.h"
#include "Library/SearchTextSignature.h"
#include "Library/SearchWords.h"

#include <QByteArrayList>
#include <QSet>
#include <algorithm>
#include <cstdint>

namespace {

bool isBreak(char byte)
{
    return pm::SearchText::isWordBreak(char32_t(static_cast<unsigned char>(byte)));
}

// The words of a prepared text or of a list, as a set.
QSet<QByteArray> wordsOf(QByteArrayView text)
{
    QSet<QByteArray> words;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !isBreak(text[at]))
            continue;
        if (at > start)
            words.insert(text.sliced(start, at - start).toByteArray());
        start = at + 1;
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qint64 pieceSize = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    static const QByteArray site = pm::ParleyminderAddresses::siteURL().toUtf8();
    const pm::SearchFile file(bytes);

    QByteArrayList pieces;
    for (qsizetype index = 0; index < pm::SearchPieces::count(file.size(), pieceSize); ++index) {
        const std::optional<QByteArrayView> piece = pm::SearchPieces::read(file, index, pieceSize);
        pm::fuzz::check(piece.has_value(), "every piece of bytes in memory can be read");
        pieces.append(piece->toByteArray());
    }
    pm::fuzz::check(pieces.join() == bytes, "the pieces together are the file");
    qsizetype at = 0;
    for (const QByteArray& piece : pieces) {
        pm::fuzz::check(piece.isEmpty() || at == 0 || isBreak(bytes[at - 1]), "a piece starts right after a break");
        at += piece.size();
    }

    pm::SearchWords pieceWords;
    pm::SearchWords merged;
    merged.clear();
    bool readable = true;
    for (const QByteArray& piece : pieces) {
        pieceWords.clear();
        readable = readable && pieceWords.addUTF8(piece, site);
        if (readable)
            merged.addList(pieceWords.list());
    }
    // A file too small for pieces is read as one, after the words of other files.
    pm::SearchWords whole;
    whole.clear();
    whole.addUTF8("The earlier file's words", site);
    whole.clear();
    const bool wholeReadable = whole.addUTF8(bytes, site);
    const std::optional<QByteArrayView> prepared = pm::SearchText::prepareUTF8(bytes, site);
    pm::fuzz::check(readable == prepared.has_value(), "the pieces are read exactly when the whole file is UTF-8");
    pm::fuzz::check(wholeReadable == prepared.has_value(), "the file is read whole exactly when it is UTF-8");
    if (prepared) {
        pm::fuzz::check(wordsOf(merged.list()) == wordsOf(*prepared), "the pieces' words are the whole text's prepared words");
        pm::fuzz::check(wordsOf(whole.list()) == wordsOf(*prepared), "the file's words are its prepared words");
        // Every term inside a word may be there, as far as the signatures tell.
        const pm::SearchTextSignature mergedSignature(merged.list());
        for (const QByteArray& word : wordsOf(*prepared)) {
            for (qsizetype start = 0; start < std::min<qsizetype>(word.size(), 8); ++start) {
                const pm::SearchTextSignature term(word.sliced(start));
                pm::fuzz::check(whole.signature().mayHold(term), "the signature of a file's words keeps its terms");
                pm::fuzz::check(mergedSignature.mayHold(term), "the signature of a list keeps its terms");
            }
        }
        const QByteArrayList lines = merged.list().toByteArray().split('\n');
        pm::fuzz::check(lines.back().isEmpty(), "every word ends its line");
        pm::fuzz::check(QSet<QByteArray>(lines.begin(), lines.end()).size() == lines.size(), "each word is listed once");
    }
    return 0;
}
