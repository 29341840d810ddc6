#pragma once
// What the recordings search keeps of a transcript: each of its words once, prepared
// (SearchText), one to a line. A term holds no white space, so it occurs in the prepared text
// exactly when it occurs in one of its words, and this list is far shorter than the text.
// Owns the list and what it learnt of the words met so far: transcripts share most of their
// words, so each is prepared once, however many transcripts hold it. One thread at a time.

#include "Library/SearchTextSignature.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMultiHash>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace pm {

class SearchWords {
public:
    SearchWords();
    SearchWords(const SearchWords&) = delete;
    SearchWords& operator=(const SearchWords&) = delete;

    // Starts an empty list.
    void clear();
    // Adds the words of UTF-8 bytes, taken apart at ASCII white space, each prepared as
    // SearchText::prepareUTF8 prepares it, without `removed`; false when the bytes are not
    // UTF-8, which leaves the list unfinished.
    bool addUTF8(QByteArrayView text, QByteArrayView removed);
    // Adds the words of another list that this one doesn't hold yet. A list is made of texts or
    // of other lists, not of both.
    void addList(QByteArrayView list);

    // Every line a word; good until the list changes.
    QByteArrayView list() const { return QByteArrayView(m_list.constData(), m_listSize); }
    // The signature of the words added from texts, each on its own: only terms that lie inside
    // a word may be in the list.
    const SearchTextSignature& signature() const { return m_signature; }

    // Starts an empty list and forgets the words met, letting go of the memory they took.
    void release();

private:
    // A word as met in texts: its first sixteen bytes (zero after its end) and size, compared
    // for every word of a text; half a cache line, which holds all a word met again needs.
    struct Word {
        quint64 head[2] = {0, 0};
        quint32 size = 0;   // 0: no word here
        quint32 list = 0;   // the list it was last added to
        quint32 form = 0;   // in m_forms
        quint32 restAt = 0;   // where the bytes after its head start in m_raw: under 16 MB
    };
    static_assert(sizeof(Word) == 32);
    // A prepared form, kept in m_prepared once however many words prepare to it ("The", "the").
    struct Form {
        qsizetype at = 0;
        qsizetype size = 0;
        quint32 list = 0;   // the list it was last added to
        SearchTextSignature signature;
    };
    // A line of the list, for adding other lists.
    struct Line {
        quint64 head[2] = {0, 0};
        qsizetype at = 0;
        quint32 size = 0;
        quint32 list = 0;   // 0 or an earlier list: no line here
    };

    size_t find(const quint64 head[2], const char* word, qsizetype size) const;
    // The word at `at` found, learnt if new, and added to the list if it lacks it; false when
    // it is not UTF-8. `end` ends what may be read.
    bool addWord(const char* at, qsizetype size, const char* end, QByteArrayView removed);
    // The word's place once learnt; absent when it is not UTF-8.
    std::optional<size_t> learn(size_t place, const quint64 head[2], const char* word, qsizetype size,
                                QByteArrayView removed);
    // The form of those prepared bytes, kept if new.
    quint32 formOf(QByteArrayView prepared);
    // Adds the prepared form of the word at `place` to the list if it lacks it.
    void addToList(size_t place);
    void growWords();
    // Starts a table of `places` words, none when 0: the next text starts one again.
    void forgetWords(size_t places);
    void addLine(QByteArrayView line);
    // Room for `count` more bytes at the list's end, with a block's more after them.
    char* extendList(qsizetype count);

    QByteArray m_list;   // the list, then room
    qsizetype m_listSize = 0;
    SearchTextSignature m_signature;
    quint32 m_listNumber = 1;
    quint32 m_forgotten = 0;   // the list during which the words met were last forgotten
    std::vector<Word> m_words;   // a power of two of them, at most half used
    qsizetype m_wordCount = 0;
    QByteArray m_raw;
    QByteArray m_prepared;   // the forms, then a block of zeros
    std::vector<Form> m_forms;
    QMultiHash<size_t, quint32> m_formsByHash;   // by the hash of their bytes
    QByteArray m_removed;        // what the prepared forms were made without
    std::vector<Line> m_lines;   // likewise
    qsizetype m_lineCount = 0;
};

} // namespace pm
