// RTF from other programs (pasted or dropped rich text): any bytes read without a fault, and
// any text our writer writes, in one run, reads back as that text without its control characters.

#include "Foundation/RTFReader.h"
#include "Foundation/RTFWriter.h"
#include "FuzzCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pm::RTFReader::plainText(bytes);

    const QString text = QString::fromUtf8(bytes);
    pm::RichText rich;
    rich.paragraphs.append(pm::RichText::Paragraph{{pm::RichText::Run{text, {}, false, {}, {}}}, {}});
    QString expected;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() != 0x7f))
            expected += c;
    }
    check(pm::RTFReader::plainText(pm::RTFWriter::write(rich)) == expected + QLatin1Char('\n'),
          "written text reads back");
    return 0;
}
