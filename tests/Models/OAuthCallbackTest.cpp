/*
 * Follows a browser's return from the OpenRouter sign-in, from the received bytes to the page sent
 * back. The bytes are checked for a whole request head, their first line is parsed into a code, a
 * refusal or an unrelated request, and the listener turns that into an HTTP answer with an
 * optional outcome. The outcome carries the code or an exception with the failure, whose wording
 * is checked separately. The tests call these steps directly, without opening a socket.
 */
#include "Models/OAuthCallback.h"
#include "Models/OAuthCallbackListener.h"
#include "Models/OpenRouterConnection.h"
#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTranslator>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Kind = OAuthCallback::Kind;

TEST(OAuthCallback, ReadsTheCodeOrTheRefusalFromTheRequestLine)
{
    struct Case {
        const char* line;
        OAuthCallback expected;
    };
    // Percent escapes are decoded but a plus sign is kept, so this isn't form decoding: ab%2Bc and
    // a+b both hold a plus. Outer spaces and tabs are trimmed while line feeds stay. The first
    // code parameter decides: when it is blank, a later one isn't used and the error is reported
    // instead. An empty error_description falls back to error, and a malformed escape such as %zz
    // makes the request unrelated.
    const Case cases[] = {
        {"GET /callback?state=x&code=ab%2Bc HTTP/1.1", OAuthCallback::code("ab+c")},
        {"GET /callback?code=a+b HTTP/1.1", OAuthCallback::code("a+b")},
        {"GET  /callback?code=spaced   HTTP/1.1", OAuthCallback::code("spaced")},
        {"GET /callback?code=%20%20trimmed%09 HTTP/1.1", OAuthCallback::code("trimmed")},
        {"GET /callback?code=%0Akept-line%0A HTTP/1.1", OAuthCallback::code("\nkept-line\n")},
        {"GET /callback?code=first&code=second HTTP/1.1", OAuthCallback::code("first")},
        {"GET /callback?code=%20&code=second&error=e HTTP/1.1", OAuthCallback::denied("e")},
        {"GET /callback?Code=upper HTTP/1.1", OAuthCallback::denied("no code came back")},
        {"GET /callback?error=access_denied&error_description=User%20cancelled HTTP/1.1",
         OAuthCallback::denied("User cancelled")},
        {"GET /callback?error=access_denied HTTP/1.1", OAuthCallback::denied("access_denied")},
        {"GET /callback?error_description=&error=access_denied HTTP/1.1", OAuthCallback::denied("access_denied")},
        {"GET /callback HTTP/1.1", OAuthCallback::denied("no code came back")},
        {"GET /callback", OAuthCallback::denied("no code came back")},
        {"GET /callback?code HTTP/1.1", OAuthCallback::denied("no code came back")},
        {"GET /favicon.ico HTTP/1.1", OAuthCallback::other()},
        {"GET /callback/ HTTP/1.1", OAuthCallback::other()},
        {"GET /callbacks?code=x HTTP/1.1", OAuthCallback::other()},
        {"POST /callback?code=x HTTP/1.1", OAuthCallback::other()},
        {"get /callback?code=x HTTP/1.1", OAuthCallback::other()},
        {"GET", OAuthCallback::other()},
        {"", OAuthCallback::other()},
        {"GET /callback?code=%zz HTTP/1.1", OAuthCallback::other()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        // An unrelated request is expected to carry the same value as other(), so the value is
        // compared for that kind too.
        const OAuthCallback callback = OAuthCallback::parse(QString::fromUtf8(test.line));
        EXPECT_EQ(int(callback.kind), int(test.expected.kind));
        EXPECT_EQ(callback.value, test.expected.value);
    }
}

TEST(OAuthCallback, AHeadIsWholeAtItsBlankLineOrPastSixtyFourKibibytes)
{
    struct Case {
        const char* name;
        QByteArray received;
        bool whole;
        QString line;
    };
    // A head ends at CR LF CR LF or once it is longer than 65536 bytes, so a sender can't keep it
    // growing without end. The request line "GET /a" and its line end take 8 bytes, so 65536 - 8
    // filler bytes reach exactly the limit and don't count as whole; one more does. The request
    // line is cut at CR LF, which is why bare line feeds stay in it.
    const Case cases[] = {
        {"nothing yet", "", false, ""},
        {"the request line alone", "GET /callback?code=x HTTP/1.1\r\n", false, "GET /callback?code=x HTTP/1.1"},
        {"without a line end", "GET /callback?code=x", false, "GET /callback?code=x"},
        {"a whole head", "GET /a HTTP/1.1\r\nHost: localhost\r\n\r\n", true, "GET /a HTTP/1.1"},
        {"bare line feeds are no blank line", "GET /a HTTP/1.1\n\n", false, "GET /a HTTP/1.1\n\n"},
        {"exactly 64 KiB", "GET /a\r\n" + QByteArray(65536 - 8, 'a'), false, "GET /a"},
        {"one byte more", "GET /a\r\n" + QByteArray(65536 - 7, 'a'), true, "GET /a"},
        {"invalid UTF-8 replaced", "GET /\xff\r\n\r\n", true, QString("GET /") + QChar(0xFFFD)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(OAuthCallback::isWholeHead(test.received), test.whole);
        EXPECT_EQ(OAuthCallback::requestLine(test.received), test.line);
    }
}

TEST(OAuthCallbackListener, ThePageEscapesItsTitleAndText)
{
    // The title is used twice, in the head and in the heading, and has to be escaped in both. The
    // ampersand is escaped once, not again inside the other entities, and the single quote stays
    // as it is.
    EXPECT_EQ(OAuthCallbackListener::page("A & B <\"C\">", "x > y & 'z'"),
              "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>A &amp; B &lt;&quot;C&quot;&gt;"
              "</title>\n<style>body{font:16px -apple-system,sans-serif;max-width:32em;margin:15vh auto;padding:0 1em;"
              "color:#222}\n@media(prefers-color-scheme:dark){body{background:#1e1e1e;color:#ddd}}</style></head>\n"
              "<body><h1>A &amp; B &lt;&quot;C&quot;&gt;</h1><p>x &gt; y &amp; 'z'</p></body></html>");
}

// A loaded German translation of the listener's texts.
class GermanTranslation : public QTranslator {
public:
    // A QTranslator that has loaded no file counts as empty. This one answers from code, so it has
    // to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string means "no translation here", and Qt then goes on to other translators and
        // finally to the source text.
        if (QByteArray(context) != "OAuthCallbackListener")
            return {};
        // The language code is itself a translatable text, so the page's lang attribute follows
        // the translation in use and not the system's locale.
        if (QByteArray(source) == "en")
            return "de";
        if (QByteArray(source) == "Not found")
            return "Nicht gefunden";
        return {};
    }
};

TEST(OAuthCallbackListener, ThePageIsInTheLanguageOfTheLoadedTranslation)
{
    GermanTranslation german;
    QCoreApplication::installTranslator(&german);
    // Declared after the translator, so it runs before the translator is destroyed, and later
    // tests see the source texts again.
    const auto removal = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    const QByteArray answer = OAuthCallbackListener::answer(OAuthCallback::other()).bytes;
    EXPECT_TRUE(answer.contains("<!doctype html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>Nicht gefunden"))
        << answer.constData();
}

TEST(OAuthCallbackListener, AnswersEachRequestWithItsPageAndOutcome)
{
    struct Case {
        OAuthCallback callback;
        QByteArray status;
        QString title;
        QString text;
        std::optional<QString> code;
        std::optional<QString> failure;
    };
    // The refusal has angle brackets on purpose: the failure's text keeps them as they are, while
    // the page has them escaped. An unrelated request gets a 404 page and no outcome, so it can't
    // be mistaken for a finished or refused connection.
    const Case cases[] = {
        {OAuthCallback::code("ab+c"), "200 OK", "Back to Parleyminder",
         "Parleyminder is finishing the connection to OpenRouter. You can close this tab and go back to Parleyminder.",
         QString("ab+c"), std::nullopt},
        {OAuthCallback::denied("User <cancelled>"), "200 OK", "OpenRouter didn't connect",
         "OpenRouter didn't connect Parleyminder (User <cancelled>). Go back to Parleyminder to try again.",
         std::nullopt, QString("OpenRouter didn't connect Parleyminder (User <cancelled>). Try Connect OpenRouter… again.")},
        {OAuthCallback::other(), "404 Not Found", "Not found", "Nothing here.", std::nullopt, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.status.constData());
        const OAuthCallbackListener::Answer answer = OAuthCallbackListener::answer(test.callback);
        // Converted to UTF-8 before it is measured, because Content-Length counts bytes and not
        // characters.
        const QByteArray page = OAuthCallbackListener::page(test.title, test.text).toUtf8();
        EXPECT_EQ(answer.bytes, "HTTP/1.1 " + test.status
                                    + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                                    + QByteArray::number(page.size())
                                    + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + page);
        // Has to stop the test on a mismatch, since the lines below dereference the outcome.
        ASSERT_EQ(answer.outcome.has_value(), test.code || test.failure);
        if (test.code) {
            EXPECT_EQ(std::get<QString>(*answer.outcome), *test.code);
        }
        if (test.failure) {
            // The type inside an exception_ptr can be seen only by rethrowing it. An exception of
            // another type isn't caught here and fails the test.
            try {
                std::rethrow_exception(std::get<std::exception_ptr>(*answer.outcome));
            } catch (const OpenRouterConnection::Failure& failure) {
                EXPECT_EQ(failure, OpenRouterConnection::Failure::denied(test.callback.value));
                EXPECT_EQ(failure.localizedDescription(), *test.failure);
            }
        }
    }
}

TEST(OpenRouterConnection, FailuresSayWhatHappenedAndNameTheirCase)
{
    using Failure = OpenRouterConnection::Failure;
    struct Case {
        Failure failure;
        QString description;
        QString typeAndCase;
    };
    // The number given to timedOut is in minutes, as 10 reads "within 10 minutes". The listener's
    // failure passes on the system's reason and, unlike the other two, doesn't suggest trying
    // again.
    const Case cases[] = {
        {Failure::timedOut(10),
         "OpenRouter didn't send your browser back to Parleyminder within 10 minutes. Try Connect OpenRouter… again.",
         "OpenRouterConnection.Failure.timedOut"},
        {Failure::denied("access_denied"),
         "OpenRouter didn't connect Parleyminder (access_denied). Try Connect OpenRouter… again.",
         "OpenRouterConnection.Failure.denied"},
        {Failure::listener("The address is in use"),
         "Parleyminder couldn't wait for OpenRouter's answer: The address is in use",
         "OpenRouterConnection.Failure.listener"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.failure.localizedDescription(), test.description);
        EXPECT_EQ(test.failure.typeAndCase(), test.typeAndCase);
    }
}

} // namespace
} // namespace pm
