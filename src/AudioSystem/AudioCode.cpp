/*
 * Turns a 32-bit code into text, testing its bytes from the highest down: 0x64657623 gives 'dev#',
 * while 0 gives plain 0.
 */
#include "AudioSystem/AudioCode.h"

namespace pm::AudioCode {

QString text(uint32_t code)
{
    QString quoted = QStringLiteral("'");
    for (const int shift : {24, 16, 8, 0}) {
        const uint32_t byte = (code >> shift) & 0xFF;
        if (byte < 32 || byte > 126)
            return QString::number(static_cast<int32_t>(code));
        quoted += QChar(static_cast<char16_t>(byte));
    }
    return quoted + QLatin1Char('\'');
}

} // namespace pm::AudioCode
