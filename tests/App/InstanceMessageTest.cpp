/*
 * Checks the message a later launch sends to the copy already running, from the command line
 * through its bytes to the socket. A frame is a big-endian length followed by text, either
 * "activate" or "open" with one address on each further line. Framing judges only whether the
 * bytes make up one whole frame, and read then judges the text. In the server tests the server
 * lives on the test's thread and works while a signal spy waits, so the blocking client runs on
 * another thread.
 */
#include "App/InstanceClient.h"
#include "App/InstanceMessage.h"
#include "App/InstanceServer.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <future>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Framing = InstanceMessage::Framing;

// Builds frames by hand, including ones with text that a message itself would not produce. The
// length counts the text without the header: "activate" is preceded by the bytes 0, 0, 0, 8.
QByteArray framed(const QByteArray& text)
{
    QByteArray header(InstanceMessage::kHeaderSize, '\0');
    qToBigEndian(quint32(text.size()), header.data());
    return header + text;
}

TEST(InstanceMessage, ArgumentsBecomeAddressesOrActivate)
{
    // No arguments give the empty message, which asks the running copy only to come forward.
    // Options and empty strings are dropped in the same way, so they can't turn into addresses.
    EXPECT_EQ(InstanceMessage::fromArguments({}), InstanceMessage{});
    EXPECT_EQ(InstanceMessage::fromArguments({"-platform", "parleyminder://settings/models", ""}).urls,
              QStringList{"parleyminder://settings/models"});
}

TEST(InstanceMessage, FramesReadBackAsTheyWereSent)
{
    // The "Ä" takes two bytes in UTF-8, so a length counted in characters would be too short and
    // leave bytes after the frame.
    const InstanceMessage messages[] = {
        {},
        {{"parleyminder://settings/models"}},
        {{"parleyminder://account?checkout=done&referral=ÄBC", "parleyminder://settings"}},
    };
    for (const InstanceMessage& message : messages) {
        const std::optional<QByteArray> frame = message.frame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(InstanceMessage::framing(*frame), Framing::complete);
        EXPECT_EQ(InstanceMessage::read(*frame), message);
        // One byte short has to read as incomplete, not refused, since the rest may still arrive.
        EXPECT_EQ(InstanceMessage::framing(frame->chopped(1)), Framing::incomplete);
    }
}

TEST(InstanceMessage, ReadsOnlyWholeMessagesOfBoundedLength)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        Framing framing;
        bool reads;
    };
    // The limit includes the header. Less that and the five bytes of "open" with its line break,
    // this fills a frame to exactly the maximum size.
    const QByteArray longest(InstanceMessage::kMaximumSize - InstanceMessage::kHeaderSize - 5, 'a');
    // The overlong case passes on only the first eight bytes, so the refusal has to come from the
    // stated length, without waiting for the text. The zero bytes need an explicit size, as a
    // literal would end at the first one. From "an unknown word" on, the frames are whole and only
    // their text is wrong, hence complete but unreadable.
    const Case cases[] = {
        {"nothing yet", "", Framing::incomplete, false},
        {"half a header", QByteArray("\0\0", 2), Framing::incomplete, false},
        {"a length past the limit", framed(QByteArray(InstanceMessage::kMaximumSize, 'a')).left(8), Framing::refused,
         false},
        {"the longest frame", framed("open\n" + longest), Framing::complete, true},
        {"bytes after the frame", framed("activate") + "x", Framing::refused, false},
        {"an unknown word", framed("reopen"), Framing::complete, false},
        {"open without addresses", framed("open"), Framing::complete, false},
        {"an empty address", framed("open\na\n\nb"), Framing::complete, false},
        {"activate with more", framed("activate\nx"), Framing::complete, false},
        {"broken UTF-8", framed("open\n\xff\xfe"), Framing::complete, false},
        {"an address cut inside a UTF-8 sequence", framed("open\nparleyminder://settings/general\xe5"),
         Framing::complete, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstanceMessage::framing(c.bytes), c.framing) << c.name;
        EXPECT_EQ(InstanceMessage::read(c.bytes).has_value(), c.reads) << c.name;
    }
    EXPECT_FALSE((InstanceMessage{{QString(InstanceMessage::kMaximumSize, 'a')}}.frame())) << "too long to send";
}

// A socket's path must stay short: the build tree's is too long for one.
QString socketPath()
{
    // Static, so each call gives the same path and the folder lasts until the process ends. The
    // server tests thus listen on the same path one after the other.
    static const QTemporaryDir folder(QStringLiteral("/tmp/pm-instance-XXXXXX"));
    return folder.path() + "/instance-test.socket";
}

TEST(InstanceServer, TakesAMessageFromALaterLaunchAndAnswersIt)
{
    InstanceServer server;
    // A socket left by a copy that died must not stand in the way.
    QFile(socketPath()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(server.listen(socketPath()));
    // Only the owner may connect. Qt reports the owner's rights a second time as those of the
    // current user, hence the four flags.
    EXPECT_EQ(QFileInfo(socketPath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QSignalSpy received(&server, &InstanceServer::messageReceived);
    const InstanceMessage message{{"parleyminder://settings/models"}};
    // The send waits for an answer that the server can give only while this thread's event loop
    // turns inside the wait below. Calling get before that wait would leave both sides waiting.
    auto sent = std::async(std::launch::async, [&] { return InstanceClient::send(socketPath(), message); });
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.first().first().value<InstanceMessage>(), message);
    EXPECT_TRUE(sent.get());
}

TEST(InstanceServer, RefusesABadFrameUnansweredAndTakesTheNextMessage)
{
    InstanceServer server;
    ASSERT_TRUE(server.listen(socketPath()));
    QSignalSpy received(&server, &InstanceServer::messageReceived);
    // The first is refused by its length, the second is a whole frame whose text can't be read:
    // its last byte starts a three-byte sequence that never goes on.
    const struct {
        const char* name;
        QByteArray frame;
    } refused[] = {
        {"an overlong message", framed(QByteArray(InstanceMessage::kMaximumSize, 'a'))},
        {"an address cut inside a UTF-8 sequence", framed("open\nparleyminder://settings/general\xe5")},
    };
    for (const auto& c : refused) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000)) << c.name;
        socket.write(c.frame);
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        ASSERT_TRUE(closed.wait(5000)) << c.name;
        EXPECT_EQ(received.count(), 0) << c.name;
        // The connection is closed without a single byte of answer, so a sender can't take a
        // refusal for success.
        EXPECT_EQ(socket.bytesAvailable(), 0) << c.name;

        const InstanceMessage next{{"parleyminder://settings/transcription"}};
        auto sent = std::async(std::launch::async, [&] { return InstanceClient::send(socketPath(), next); });
        ASSERT_TRUE(received.wait(5000)) << c.name;
        // Taking the entry out empties the spy again, which the count of 0 in the next round
        // relies on.
        EXPECT_EQ(received.takeFirst().first().value<InstanceMessage>(), next) << c.name;
        EXPECT_TRUE(sent.get()) << c.name;
    }
}

TEST(InstanceClient, GivesUpWhenNoCopyAnswers)
{
    // Nothing listens at this path; the short time limit keeps the test from waiting out the
    // default one.
    EXPECT_FALSE(InstanceClient::send(socketPath() + ".none", {}, std::chrono::milliseconds(100)));
}

} // namespace
} // namespace pm
