// The general pasteboard as other programs see it on an X display: xclip, run as a separate
// process, reads the targets the clipboard owner advertises and the bytes of each. This process
// owns the clipboard, so it keeps turning its event loop while xclip waits for an answer.

#include "UI/Pasteboard.h"
#include "UI/PasteboardItem.h"

#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>
#include <gtest/gtest.h>

#include <optional>

namespace pm {
namespace {

struct ClipboardRead {
    int exitCode = -1;
    QByteArray output;
};

std::optional<ClipboardRead> readWithXclip(const QString& target)
{
    // Our requests for the clipboard reach the server before xclip asks for it.
    QGuiApplication::sync();
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", target});
    if (!test::spinUntil([&xclip] { return xclip.state() == QProcess::NotRunning; }))
        return std::nullopt;
    if (xclip.error() == QProcess::FailedToStart || xclip.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return ClipboardRead{xclip.exitCode(), xclip.readAllStandardOutput()};
}

// The targets of ours that the owner advertises, in its order; xcb adds its own around them.
QStringList advertised(const QStringList& ours)
{
    const std::optional<ClipboardRead> read = readWithXclip(QStringLiteral("TARGETS"));
    if (!read || read->exitCode != 0)
        return {};
    QStringList found;
    for (const QByteArray& line : read->output.split('\n')) {
        const QString target = QString::fromLatin1(line.trimmed());
        if (ours.contains(target))
            found.append(target);
    }
    return found;
}

const char* skipReason()
{
    if (!qEnvironmentVariableIsSet("PM_TRAY_HARNESS"))
        return "needs scripts/tray-harness.sh";
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        return "needs xclip (scripts/setup.sh installs it)";
    return nullptr;
}

PasteboardItem threeFormItem()
{
    PasteboardItem item;
    item.setData(Pasteboard::kRTF, "{\\rtf1\\ansi Caf\\'e9 {\\i notes}}");
    item.setData(Pasteboard::kHTML, "<!DOCTYPE html><html><body><p>Caf\xc3\xa9 <em>notes</em></p></body></html>\n");
    item.setData(Pasteboard::kPlainText, "Caf\xc3\xa9 *notes*");
    return item;
}

const QStringList kOurTypes = {Pasteboard::kRTF, Pasteboard::kHTML, Pasteboard::kPlainText};

TEST(GeneralPasteboardOnX11, OffersTheItemsTypesInItsOwnOrderAndServesEach)
{
    if (const char* reason = skipReason())
        GTEST_SKIP() << reason << " " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    PasteboardItem plainFirst;
    plainFirst.setData(Pasteboard::kPlainText, "plain first");
    plainFirst.setData(Pasteboard::kHTML, "<p>then HTML</p>");
    for (const PasteboardItem& item : {threeFormItem(), plainFirst}) {
        Pasteboard::general().write(item);
        EXPECT_EQ(advertised(kOurTypes), item.types());
        for (const QString& type : item.types()) {
            const std::optional<ClipboardRead> read = readWithXclip(type);
            ASSERT_TRUE(read) << "xclip ended for " << type.toStdString();
            EXPECT_EQ(read->exitCode, 0) << type.toStdString();
            EXPECT_EQ(read->output, item.data(type)) << type.toStdString();
        }
    }
}

TEST(GeneralPasteboardOnX11, ClearedItOffersNothing)
{
    if (const char* reason = skipReason())
        GTEST_SKIP() << reason << " " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    Pasteboard::general().write(threeFormItem());
    ASSERT_EQ(advertised(kOurTypes), kOurTypes);
    Pasteboard::general().clear();
    const std::optional<ClipboardRead> read = readWithXclip(QStringLiteral("TARGETS"));
    ASSERT_TRUE(read);
    EXPECT_NE(read->exitCode, 0) << "no owner answers: " << read->output.toStdString();
    EXPECT_TRUE(read->output.isEmpty());
}

TEST(NamedPasteboardOnX11, LeavesTheClipboardAlone)
{
    if (const char* reason = skipReason())
        GTEST_SKIP() << reason << " " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    PasteboardItem onTheClipboard;
    onTheClipboard.setData(Pasteboard::kPlainText, "on the clipboard");
    Pasteboard::general().write(onTheClipboard);

    Pasteboard& named = Pasteboard::named(QUuid::createUuid().toString(QUuid::WithoutBraces));
    named.write(threeFormItem());
    EXPECT_EQ(advertised(kOurTypes), QStringList{"text/plain"});
    const std::optional<ClipboardRead> afterWrite = readWithXclip(Pasteboard::kPlainText);
    ASSERT_TRUE(afterWrite);
    EXPECT_EQ(afterWrite->output, "on the clipboard");

    named.clear();
    EXPECT_EQ(advertised(kOurTypes), QStringList{"text/plain"}) << "clearing it cleared nothing else";
}

} // namespace
} // namespace pm
