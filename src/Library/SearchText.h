#pragma once
// The form in which the recordings search compares texts: folded without case, accents or
// width, in precomposed form, as UTF-8 bytes. Keeps, per thread, the folded forms of the
// words it met beyond plain ASCII (the latest ones also in a small table that is quicker to
// look in) and a buffer the size of the largest text it prepared. Any thread.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <optional>

namespace pm::SearchText {

// Where texts are taken apart into words: folding and normalization never reach across these,
// and no prepared term holds one.
inline bool isWordBreak(char32_t unit)
{
    return unit == u' ' || unit == u'\n' || unit == u'\t' || unit == u'\r';
}

// One bit for each of the sixteen bytes from `bytes` that is a word break, the first lowest.
quint32 breaksIn(const char* bytes);

// The text in that form.
QByteArray prepare(QStringView text);

// The same for UTF-8 bytes, with every occurrence of `removed` taken out first, as
// QString::remove takes it out of the decoded text. `removed` is ASCII without white space.
// Absent when the bytes are not UTF-8 (a byte order mark counts as a character). The bytes
// are the thread's own, good until it prepares another text.
std::optional<QByteArrayView> prepareUTF8(QByteArrayView text, QByteArrayView removed = {});

// Lets go of the calling thread's buffer, once a large text made it large.
void releaseScratch();

} // namespace pm::SearchText
