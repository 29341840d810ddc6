/*
 * Turns launch arguments into a message, a message into bytes, and received bytes back into a
 * message. The text is one word, or one word and then an address per line, so an empty line is
 * never valid. framing() judges lengths alone, and read() asks it before looking at the text.
 */
#include "App/InstanceMessage.h"

#include <QStringDecoder>
#include <QtEndian>

namespace pm {

namespace {

constexpr char kActivate[] = "activate";
constexpr char kOpen[] = "open";

} // namespace

InstanceMessage InstanceMessage::fromArguments(const QStringList& arguments)
{
    InstanceMessage message;
    for (const QString& argument : arguments) {
        // An empty argument would become an empty line, for which read() refuses the whole
        // message.
        if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            message.urls.append(argument);
    }
    return message;
}

std::optional<QByteArray> InstanceMessage::frame() const
{
    QByteArray text = urls.isEmpty() ? QByteArray(kActivate) : QByteArray(kOpen);
    for (const QString& url : urls)
        text += '\n' + url.toUtf8();
    if (kHeaderSize + text.size() > kMaximumSize)
        return std::nullopt;
    QByteArray frame(kHeaderSize, '\0');
    // The header counts the text only: "activate" gives 8, in a frame of 12 bytes.
    qToBigEndian(quint32(text.size()), frame.data());
    return frame + text;
}

InstanceMessage::Framing InstanceMessage::framing(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize)
        return Framing::incomplete;
    const qsizetype length = qFromBigEndian<quint32>(bytes.constData());
    // A length over 65532 is refused as soon as the header is in, without waiting for the text.
    // Bytes beyond the announced end are refused too.
    if (length > kMaximumSize - kHeaderSize || bytes.size() > kHeaderSize + length)
        return Framing::refused;
    return bytes.size() < kHeaderSize + length ? Framing::incomplete : Framing::complete;
}

std::optional<InstanceMessage> InstanceMessage::read(const QByteArray& frame)
{
    if (framing(frame) != Framing::complete)
        return std::nullopt;
    // Stateless: a sequence cut off at the end is an error, not state kept for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(frame.mid(kHeaderSize));
    if (decoder.hasError())
        return std::nullopt;
    if (text == QLatin1String(kActivate))
        return InstanceMessage{};
    QStringList lines = text.split(QLatin1Char('\n'));
    // takeFirst() leaves just the addresses in lines; "open" without any is refused by the size.
    if (lines.size() < 2 || lines.takeFirst() != QLatin1String(kOpen) || lines.contains(QString()))
        return std::nullopt;
    return InstanceMessage{lines};
}

} // namespace pm
