// A transcript file's bytes as the recordings search reads a large one: cut into pieces (the
// first byte picks the piece size), which together are the whole file, each cut right after a
// word break; the pieces prepared one by one are the whole file prepared, and that is the
// text decoded whole, without the product's address, prepared as text; none of either when
// the bytes are not UTF-8. The signature of the prepared text may hold each stretch of it
// without a break.

#include "Core/ParleyminderAddresses.h"
#include "FuzzCheck.h"
#include "Library/SearchPieces.h"
#include "Library/SearchSignature.h"
#include "Library/SearchText.h"

#include <QByteArrayList>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>

namespace {

bool isBreak(char byte)
{
    return pm::SearchText::isWordBreak(char32_t(static_cast<unsigned char>(byte)));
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

    QByteArray joined;
    bool readable = true;
    for (const QByteArray& piece : pieces) {
        const std::optional<QByteArrayView> prepared = pm::SearchText::prepareUTF8(piece, site);
        readable = readable && prepared.has_value();
        if (readable)
            joined += prepared->toByteArray();
    }
    const std::optional<QByteArrayView> whole = pm::SearchText::prepareUTF8(bytes, site);
    pm::fuzz::check(readable == whole.has_value(), "the pieces are read exactly when the whole file is UTF-8");
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    pm::fuzz::check(whole.has_value() == !decoder.hasError(), "the file is read exactly when it decodes");
    if (whole) {
        pm::fuzz::check(joined == whole->toByteArray(), "the pieces prepared are the whole file prepared");
        pm::fuzz::check(whole->toByteArray() == pm::SearchText::prepare(QString(text).remove(QString::fromUtf8(site))),
                        "the bytes prepared are the decoded text prepared");
        const QByteArray prepared = whole->toByteArray();
        const pm::SearchSignature signature(prepared);
        for (qsizetype start = 0; start < prepared.size(); ++start) {
            for (qsizetype end = start + 1; end <= std::min(prepared.size(), start + 12) && !isBreak(prepared[end - 1]);
                 ++end)
                pm::fuzz::check(signature.mayHold(QByteArrayView(prepared).sliced(start, end - start)),
                                "the signature may hold every stretch of the text without a break");
        }
    }
    return 0;
}
