// The general pasteboard as other programs see it on an X display, read by xclip.

#include "UI/Pasteboard.h"
#include "UI/PasteboardItem.h"

#include "Support/ClipboardOnX11.h"
#include "Support/QtPrinters.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <optional>

namespace pm {
namespace {

// The same words in three forms that differ in every byte sequence, so that serving the wrong one
// is noticed. The accented letter is the escape \'e9 in RTF and the UTF-8 bytes c3 a9 in the other
// two. In these literals a space follows \xa9; a hex digit there would be read as part of the
// escape.
PasteboardItem threeFormItem()
{
    PasteboardItem item;
    item.setData(Pasteboard::kRTF, "{\\rtf1\\ansi Caf\\'e9 {\\i notes}}");
    item.setData(Pasteboard::kHTML, "<!DOCTYPE html><html><body><p>Caf\xc3\xa9 <em>notes</em></p></body></html>\n");
    item.setData(Pasteboard::kPlainText, "Caf\xc3\xa9 *notes*");
    return item;
}

// In the order in which threeFormItem() sets its data, so that it can stand for that item's types
// below.
const QStringList kOurTypes = {Pasteboard::kRTF, Pasteboard::kHTML, Pasteboard::kPlainText};

TEST(GeneralPasteboardOnX11, OffersTheItemsTypesInItsOwnOrderAndServesEach)
{
    if (const char* reason = test::clipboardSkipReason())
        GTEST_SKIP() << reason << " " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    // Plain text comes before HTML here and after it in the other item, so no fixed ranking of
    // types could pass for both.
    PasteboardItem plainFirst;
    plainFirst.setData(Pasteboard::kPlainText, "plain first");
    plainFirst.setData(Pasteboard::kHTML, "<p>then HTML</p>");
    for (const PasteboardItem& item : {threeFormItem(), plainFirst}) {
        Pasteboard::general().write(item);
        EXPECT_EQ(test::advertised(kOurTypes), item.types());
        for (const QString& type : item.types()) {
            const std::optional<test::ClipboardRead> read = test::readWithXclip(type);
            // Must stop the test, as the value is dereferenced next.
            ASSERT_TRUE(read) << "xclip ended for " << type.toStdString();
            EXPECT_EQ(read->exitCode, 0) << type.toStdString();
            EXPECT_EQ(read->output, item.data(type)) << type.toStdString();
        }
    }
}

TEST(GeneralPasteboardOnX11, ClearedItOffersNothing)
{
    if (const char* reason = test::clipboardSkipReason())
        GTEST_SKIP() << reason << " " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    Pasteboard::general().write(threeFormItem());
    // Shows that the types were on offer, without which finding nothing after clear() would prove
    // little.
    ASSERT_EQ(test::advertised(kOurTypes), kOurTypes);
    Pasteboard::general().clear();
    const std::optional<test::ClipboardRead> read = test::readWithXclip(QStringLiteral("TARGETS"));
    ASSERT_TRUE(read);
    EXPECT_NE(read->exitCode, 0) << "no owner answers: " << read->output.toStdString();
    EXPECT_TRUE(read->output.isEmpty());
}

TEST(NamedPasteboardOnX11, LeavesTheClipboardAlone)
{
    if (const char* reason = test::clipboardSkipReason())
        GTEST_SKIP() << reason << " " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    PasteboardItem onTheClipboard;
    onTheClipboard.setData(Pasteboard::kPlainText, "on the clipboard");
    Pasteboard::general().write(onTheClipboard);

    // A fresh UUID as the name keeps this pasteboard apart from any used elsewhere.
    Pasteboard& named = Pasteboard::named(QUuid::createUuid().toString(QUuid::WithoutBraces));
    named.write(threeFormItem());
    // The named pasteboard holds RTF and HTML as well, so either of them here would mean that its
    // content had reached the clipboard.
    EXPECT_EQ(test::advertised(kOurTypes), QStringList{"text/plain"});
    const std::optional<test::ClipboardRead> afterWrite = test::readWithXclip(Pasteboard::kPlainText);
    ASSERT_TRUE(afterWrite);
    EXPECT_EQ(afterWrite->output, "on the clipboard");

    named.clear();
    EXPECT_EQ(test::advertised(kOurTypes), QStringList{"text/plain"}) << "clearing it cleared nothing else";
}

} // namespace
} // namespace pm
