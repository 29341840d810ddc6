/*
 * Checks that a pasteboard gives back the types and bytes of the last item written, in the order
 * in which the item was filled. itemOf() turns an ordered list of forms into a PasteboardItem,
 * write() puts it in place of the former contents, and types() and data() read it back. Named
 * pasteboards are held apart from the system clipboard, while the general one reads and writes it.
 * The clipboard is shared by the whole process, so the tests that use it set its contents first.
 */
#include "UI/Pasteboard.h"
#include "UI/PasteboardItem.h"

#include "Support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUuid>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// Sets the forms in list order. Since an item keeps its types in the order first set, the list is
// also the order to expect, provided no type occurs twice.
PasteboardItem itemOf(const QList<std::pair<QString, QByteArray>>& forms)
{
    PasteboardItem item;
    for (const auto& [type, data] : forms)
        item.setData(type, data);
    return item;
}

// A name no other check uses: a named pasteboard outlives the check that made it.
Pasteboard& freshPasteboard()
{
    return Pasteboard::named(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// The HTML and the plain text hold é as the UTF-8 bytes c3 a9, the RTF as its own escape. Plain
// text has to stay third, because the clipboard test takes it by index 2.
const QList<std::pair<QString, QByteArray>> kThreeForms = {
    {Pasteboard::kRTF, "{\\rtf1\\ansi Caf\\'e9}"},
    {Pasteboard::kHTML, "<p>Caf\xc3\xa9 <em>notes</em></p>"},
    {Pasteboard::kPlainText, "Caf\xc3\xa9 *notes*"},
};

} // namespace

TEST(PasteboardItem, OffersItsTypesInTheOrderTheyWereFirstSet)
{
    PasteboardItem item = itemOf(kThreeForms);
    EXPECT_EQ(item.types(), (QStringList{"text/rtf", "text/html", "text/plain"}));
    item.setData(Pasteboard::kHTML, "<p>again</p>");
    EXPECT_EQ(item.types(), (QStringList{"text/rtf", "text/html", "text/plain"})) << "a type set again keeps its place";
    EXPECT_EQ(item.data(Pasteboard::kHTML), "<p>again</p>");
    EXPECT_EQ(item.data(Pasteboard::kPlainText), "Caf\xc3\xa9 *notes*");
    // Null and not just empty, which tells a type never set from one set to no bytes.
    EXPECT_TRUE(item.data(QStringLiteral("image/png")).isNull());
}

// One pasteboard takes items of three, two and one forms in turn, so anything left from a longer
// item would show. The second puts plain text before RTF, which a fixed ranking of types would get
// wrong.
TEST(NamedPasteboard, HoldsTheOneItemWrittenWithItsTypesInOrder)
{
    const QList<QList<std::pair<QString, QByteArray>>> cases = {
        kThreeForms,
        {{Pasteboard::kPlainText, "plain first"}, {Pasteboard::kRTF, "{\\rtf1 rich}"}},
        {{Pasteboard::kPlainText, "# Markdown source"}},
    };
    Pasteboard& pasteboard = freshPasteboard();
    for (const auto& forms : cases) {
        pasteboard.write(itemOf(forms));
        QStringList types;
        for (const auto& [type, data] : forms) {
            types.append(type);
            EXPECT_EQ(pasteboard.data(type), data) << type.toStdString();
        }
        EXPECT_EQ(pasteboard.types(), types) << "what was written before is gone";
    }
    // Asks for the bytes too, as a stale form could still be there without being listed.
    EXPECT_TRUE(pasteboard.data(Pasteboard::kHTML).isEmpty()) << "the last item had no HTML";
}

TEST(NamedPasteboard, ClearLeavesNothing)
{
    Pasteboard& pasteboard = freshPasteboard();
    pasteboard.write(itemOf(kThreeForms));
    pasteboard.clear();
    EXPECT_TRUE(pasteboard.types().isEmpty());
    for (const auto& [type, data] : kThreeForms)
        EXPECT_TRUE(pasteboard.data(type).isEmpty()) << type.toStdString();
}

TEST(NamedPasteboard, OneNameIsOnePasteboard)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Pasteboard::named(name).write(itemOf({{Pasteboard::kPlainText, "shared"}}));
    // Compares addresses: the same name gives the same object, not an equal copy.
    EXPECT_EQ(&Pasteboard::named(name), &Pasteboard::named(name));
    EXPECT_EQ(Pasteboard::named(name).data(Pasteboard::kPlainText), "shared");
    // Asking for an unknown name makes an empty pasteboard instead of failing.
    EXPECT_TRUE(Pasteboard::named(name + "-other").types().isEmpty());
    EXPECT_NE(&Pasteboard::named(name), &Pasteboard::general());
}

TEST(NamedPasteboard, NeverTouchesTheClipboard)
{
    auto* before = new QMimeData;
    before->setData(QStringLiteral("text/plain"), "on the clipboard");
    // The clipboard takes ownership, so the test doesn't delete the object and uses the pointer
    // only for comparison.
    QGuiApplication::clipboard()->setMimeData(before);

    Pasteboard& pasteboard = freshPasteboard();
    pasteboard.write(itemOf(kThreeForms));
    // The same address means that nothing was put on the clipboard, not even equal contents.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), before);
    pasteboard.clear();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), before);
    // Reads what was set through Qt directly, so the general pasteboard shows the clipboard itself
    // and not merely its own last write.
    EXPECT_EQ(Pasteboard::general().types(), QStringList{"text/plain"});
    EXPECT_EQ(Pasteboard::general().data(Pasteboard::kPlainText), "on the clipboard");
}

TEST(GeneralPasteboard, PutsTheItemOnTheClipboardInItsOrderAndClears)
{
    Pasteboard::general().write(itemOf(kThreeForms));
    // Belongs to the clipboard and is good until its contents change, so it isn't used after the
    // clear below.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), (QStringList{"text/rtf", "text/html", "text/plain"}));
    EXPECT_EQ(Pasteboard::general().types(), data->formats());
    for (const auto& [type, bytes] : kThreeForms)
        EXPECT_EQ(Pasteboard::general().data(type), bytes) << type.toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(kThreeForms[2].second));

    Pasteboard::general().clear();
    EXPECT_TRUE(Pasteboard::general().types().isEmpty());
    EXPECT_TRUE(Pasteboard::general().data(Pasteboard::kHTML).isEmpty());
}
