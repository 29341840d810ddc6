/*
 * Checks that a server-sent event stream is parsed into the data of its events, however the bytes
 * arrive. Bodies go through feed, which keeps what read returned apart from what finish returned,
 * because a blank line completes an event during reading and an unclosed one appears only at the
 * end.
 */
#include "Analysis/ServerSentEvents.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

struct Fed {
    QStringList fromRead;
    QStringList fromFinish;
};

// Feeds the body cut before each of the given offsets.
Fed feed(const QByteArray& body, const QList<qsizetype>& cuts)
{
    // A fresh reader for each body, so no partial line carries over between cases. Cuts must
    // ascend and lie within the body.
    ServerSentEvents reader;
    Fed fed;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        fed.fromRead += reader.read(QByteArrayView(body).sliced(from, cut - from));
        from = cut;
    }
    fed.fromRead += reader.read(QByteArrayView(body).sliced(from));
    fed.fromFinish = reader.finish();
    return fed;
}

QList<qsizetype> everyByte(const QByteArray& body)
{
    QList<qsizetype> cuts;
    // Starts at 1 to avoid an empty first piece; a body of n bytes gets n - 1 cuts.
    for (qsizetype i = 1; i < body.size(); ++i)
        cuts.append(i);
    return cuts;
}

} // namespace

TEST(ServerSentEvents, EventsDoNotDependOnWhereTheBodyIsCut)
{
    const QByteArray body = ": OPENROUTER PROCESSING\r\n\r\ndata: {\"a\":\"caf\xC3\xA9\"}\r\n\r\n: another comment\n\n"
                            "data: first line\ndata:second line\nid: 7\n\ndata: [DONE]\n\n";
    // One past the first byte of "é", so its two bytes land in different pieces and can't be
    // decoded separately.
    const qsizetype insideE = body.indexOf("\xC3\xA9") + 1;
    const qsizetype insideCRLF = body.indexOf("\r\n") + 1;
    const QStringList expected{QString::fromUtf8("{\"a\":\"café\"}"), "first line\nsecond line", "[DONE]"};
    const QList<QList<qsizetype>> cuttings{{}, everyByte(body), {insideE}, {insideCRLF}, {insideCRLF, insideE}};
    for (const QList<qsizetype>& cuts : cuttings) {
        const Fed fed = feed(body, cuts);
        EXPECT_EQ(fed.fromRead, expected) << cuts.size() << " cuts";
        EXPECT_TRUE(fed.fromFinish.isEmpty()) << cuts.size() << " cuts";
    }
}

TEST(ServerSentEvents, EachLineAndEventRule)
{
    struct Case {
        const char* rule;
        QByteArray body;
        QStringList fromRead;
        QStringList fromFinish;
    };
    // Within an event, several data lines are joined by a line feed. A carriage return is part of
    // the line end only when a line feed follows it; elsewhere it belongs to the value. An event
    // needs at least one data field, so comments, blank lines and other fields alone give nothing,
    // whereas an empty data field gives an empty string.
    const Case cases[] = {
        {"no line end: only finish gives the event", "data: {\"last\":true}", {}, {"{\"last\":true}"}},
        {"a data line not closed by a blank line", "data: x\n", {}, {"x"}},
        {"a field name and colon with an empty value", "data:\n\n", {""}, {}},
        {"a field name alone", "data\n\n", {""}, {}},
        {"only one leading space is removed", "data:  two\n\n", {" two"}, {}},
        {"blank lines alone", "\n\r\n\n", {}, {}},
        {"a comment then a blank line", ": keep-alive\n\n", {}, {}},
        {"an event field has no effect", "event: delta\ndata: x\n\n", {"x"}, {}},
        {"other fields and look-alike names are ignored", "id: 1\nretry: 5\ndatax: no\ndata : no\n\n", {}, {}},
        {"a carriage return inside a value stays", "data: a\rb\r\n\n", {"a\rb"}, {}},
        {"a carriage return ending the last line stays", "data: x\r", {}, {"x\r"}},
        {"two events in one piece", "data: 1\n\ndata: 2\n\n", {"1", "2"}, {}},
        {"invalid bytes become replacement characters", "data: a\xFF" "b\n\n", {QString::fromUtf8("a\xEF\xBF\xBD" "b")}, {}},
    };
    for (const Case& c : cases) {
        const Fed fed = feed(c.body, {});
        EXPECT_EQ(fed.fromRead, c.fromRead) << c.rule;
        EXPECT_EQ(fed.fromFinish, c.fromFinish) << c.rule;
    }
}

TEST(ServerSentEvents, FinishEmptiesTheReader)
{
    ServerSentEvents reader;
    EXPECT_TRUE(reader.read("data: open\ndata: tail").isEmpty());
    EXPECT_EQ(reader.finish(), QStringList{"open\ntail"});
    // The first finish handed out the open event and cleared it, so the reader can start on a new
    // body.
    EXPECT_TRUE(reader.finish().isEmpty());
    EXPECT_EQ(reader.read("data: again\n\n"), QStringList{"again"});
}
