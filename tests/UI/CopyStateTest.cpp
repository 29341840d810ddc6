/*
 * Covers copying a text and the small services around the recorder panel. CopyState writes to the
 * pasteboard and starts a countdown that ends its copied state; ManualCountdowns stands in for the
 * clock, so time passes only through advance(). The button test goes through the same steps from a
 * click, and the last two tests check which privacy page is linked and which addresses are opened.
 */
#include "UI/CopyState.h"

#include "Support/ManualCountdowns.h"
#include "Support/QtPrinters.h"
#include "UI/CopyButton.h"
#include "UI/ConsentMessageRow.h"
#include "UI/Pasteboard.h"
#include "UI/RecorderPanelServices.h"
#include "UI/RecordingNotice.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

TEST(CopyState, PutsExactlyTheTextOnThePasteboardAsPlainText)
{
    // Holds HTML beside the text, so that a copy which left the earlier formats in place would
    // show in types(). The clipboard takes ownership of it.
    auto* earlier = new QMimeData;
    earlier->setHtml(QStringLiteral("<b>earlier</b>"));
    earlier->setText(QStringLiteral("earlier"));
    QGuiApplication::clipboard()->setMimeData(earlier);
    ManualCountdowns countdowns;
    CopyState state(Pasteboard::general(), countdowns.start());
    const QString message = QStringLiteral("Heads-up: I'm recording this call — ok?");
    state.copy(message);
    EXPECT_EQ(Pasteboard::general().types(), QStringList{"text/plain"});
    EXPECT_EQ(Pasteboard::general().data(Pasteboard::kPlainText), message.toUtf8());
}

// Copies at 0 and 1.0 s, so the state must end at 2.5 s and not at 1.5 s. The checks fall at 2.0,
// 2.49 and 2.51 s.
TEST(CopyState, StaysCopiedUntilOneAndAHalfSecondsAfterTheLatestCopy)
{
    ManualCountdowns countdowns;
    CopyState state(Pasteboard::general(), countdowns.start());
    EXPECT_FALSE(state.copied());
    state.copy(QStringLiteral("a"));
    EXPECT_TRUE(state.copied());
    countdowns.advance(1.0);
    state.copy(QStringLiteral("b"));
    countdowns.advance(1.0);
    EXPECT_TRUE(state.copied()) << "0.5 s after the first copy's wait would have ended";
    countdowns.advance(0.49);
    EXPECT_TRUE(state.copied());
    countdowns.advance(0.02);
    EXPECT_FALSE(state.copied());
}

TEST(CopyState, AStateThatIsGoneIsLeftAlone)
{
    ManualCountdowns countdowns;
    {
        // Ends with its countdown still pending. The destructor has to take that countdown back,
        // or the advance below would call into a destroyed object.
        CopyState state(Pasteboard::general(), countdowns.start());
        state.copy(QStringLiteral("a"));
    }
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());
    countdowns.advance(2.0);
}

TEST(CopyButton, ShowsTheCheckmarkAndCopiedWhileCopied)
{
    ManualCountdowns countdowns;
    RecorderPanelServices services;
    services.pasteboard = &Pasteboard::general();
    services.countdowns = countdowns.start();
    ConsentMessageRow row(QStringLiteral("We're recording."), services);
    CopyButton* button = row.copyButton();
    EXPECT_EQ(button->accessibleName(), "Copy the message");
    EXPECT_EQ(button->toolTip(), "Copy the message, to paste into the call's chat");
    EXPECT_EQ(button->systemImage(), "doc.on.doc");
    button->click();
    EXPECT_EQ(Pasteboard::general().data(Pasteboard::kPlainText), "We're recording.");
    EXPECT_EQ(button->toolTip(), "Copied");
    EXPECT_EQ(button->systemImage(), "checkmark");
    // Exactly the full wait already counts as over.
    countdowns.advance(1.5);
    EXPECT_EQ(button->systemImage(), "doc.on.doc");
    EXPECT_EQ(button->toolTip(), "Copy the message, to paste into the call's chat");
}

// Only the first language decides: English before French links the English page. The region is
// dropped, so "fr-FR" leads to /fr/, while English, an empty list and "C" get the address without
// a language part.
TEST(RecordingNotice, LinksThePrivacyPageInTheFirstPreferredLanguage)
{
    const struct {
        QStringList languages;
        const char* url;
    } cases[] = {
        {{"en-US", "fr-FR"}, "https://parleyminder.com/privacy/#recording"},
        {{"en"}, "https://parleyminder.com/privacy/#recording"},
        {{}, "https://parleyminder.com/privacy/#recording"},
        {{"C"}, "https://parleyminder.com/privacy/#recording"},
        {{"fr-FR", "en-US"}, "https://parleyminder.com/fr/privacy/#recording"},
        {{"de"}, "https://parleyminder.com/de/privacy/#recording"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(RecordingNotice::privacyURL(test.languages).toString(), test.url) << test.languages.join(',').toStdString();
}

TEST(RecorderPanelServices, OpensOnlyWebPagesAndTheProgramsOwnAddresses)
{
    QStringList opened;
    RecorderPanelServices services;
    // Collects the addresses instead of opening them, so one that openLink() turns down leaves no
    // trace in the list.
    services.openURL = [&opened](const QUrl& url) { opened.append(url.toString()); };
    for (const char* address : {"https://a.example/x", "http://a.example/", "parleyminder://open", "file:///etc/passwd",
                                "javascript:alert(1)", "mailto:a@b.c", "ftp://a.example/"})
        services.openLink(QUrl(QString::fromLatin1(address)));
    EXPECT_EQ(opened, (QStringList{"https://a.example/x", "http://a.example/", "parleyminder://open"}));
}
