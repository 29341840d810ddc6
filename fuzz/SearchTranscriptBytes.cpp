// A transcript file's bytes as the recordings search prepares them: straight from the bytes,
// the product's address taken out, they give what decoding them whole, taking the address out
// of the decoded text and preparing that text gives, and nothing when they are not UTF-8.

#include "Core/ParleyminderAddresses.h"
#include "FuzzCheck.h"
#include "Library/SearchText.h"

#include <QStringDecoder>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QByteArray site = pm::ParleyminderAddresses::siteURL().toUtf8();
    const std::optional<QByteArrayView> prepared = pm::SearchText::prepareUTF8(bytes, site);
    const std::optional<QByteArray> fromBytes = prepared ? std::optional(prepared->toByteArray()) : std::nullopt;

    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    pm::fuzz::check(fromBytes.has_value() == !decoder.hasError(), "bytes are prepared exactly when they are UTF-8");
    if (fromBytes) {
        text.remove(QString::fromUtf8(site));
        pm::fuzz::check(*fromBytes == pm::SearchText::prepare(text),
                        "prepared bytes equal their decoded text prepared, without the address");
    }
    return 0;
}
