/*
 * Turns a code into quoted text, highest byte first, and gives up for the signed decimal at the
 * first unprintable byte: 0xFFFFFFCE becomes -50.
 */
#include "AudioSystem/FourCharCode.h"

namespace pm {

QString describeFourCharCode(uint32_t code)
{
    QString text = QStringLiteral("'");
    for (const int shift : {24, 16, 8, 0}) {
        const uint32_t byte = (code >> shift) & 0xFF;
        if (byte < 32 || byte > 126)
            return QString::number(static_cast<int32_t>(code));
        text += QChar(static_cast<char16_t>(byte));
    }
    return text + QLatin1Char('\'');
}

} // namespace pm
