// What a browser, or anything else on the loopback, sends to the connect flow's listener:
// where the head ends, its request line, what the line means and the answer it gets. The
// answer is always a whole HTTP/1.1 response whose length header counts its page, and only
// a GET of the callback address can carry a code or a refusal.

#include "FuzzCheck.h"
#include "Foundation/Trimming.h"
#include "Models/OAuthCallback.h"
#include "Models/OAuthCallbackListener.h"

#include <cstdint>

namespace {

using pm::OAuthCallback;
using pm::OAuthCallbackListener;
using pm::fuzz::check;

void checkAnswer(const OAuthCallback& callback)
{
    const OAuthCallbackListener::Answer answer = OAuthCallbackListener::answer(callback);
    const qsizetype headEnd = answer.bytes.indexOf("\r\n\r\n");
    check(answer.bytes.startsWith("HTTP/1.1 ") && headEnd > 0, "the answer is an HTTP/1.1 response with a head");
    const QByteArray page = answer.bytes.mid(headEnd + 4);
    check(answer.bytes.left(headEnd).contains("\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n"),
          "the length header counts the page's bytes");
    check(answer.outcome.has_value() == (callback.kind != OAuthCallback::Kind::other),
          "only the callback decides the outcome");
    const qsizetype textStart = page.indexOf("<p>") + 3;
    const QByteArray text = page.mid(textStart, page.lastIndexOf("</p>") - textStart);
    check(!text.contains('<') && !text.contains('>') && !text.contains('"'), "the page's text holds no markup");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray received(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool whole = OAuthCallback::isWholeHead(received);
    check(!whole || OAuthCallback::isWholeHead(received + "more"), "a whole head stays whole as more arrives");

    const QString line = OAuthCallback::requestLine(received);
    check(!line.contains(QLatin1String("\r\n")), "the request line holds no line end");

    const OAuthCallback callback = OAuthCallback::parse(line);
    if (callback.kind != OAuthCallback::Kind::other) {
        check(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0) == QLatin1String("GET"),
              "only a GET is the callback");
        check(!callback.value.isEmpty(), "a code or a reason is never empty");
        check(pm::Trimming::trimmedOfSpacesAndTabs(callback.value) == callback.value,
              "a code or a reason has no spaces or tabs at its ends");
    }
    checkAnswer(callback);
    return 0;
}
