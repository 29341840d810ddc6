/*
 * Drives a real AnalysisDocumentView over answer files in a temporary folder and checks what a
 * user would see, copy and set off. A test writes the file, and its author where that matters,
 * before opening the view, since loading picks up both. Loading ends with the document's loaded
 * signal, which the rig counts, so a test spins the event loop until the count rises and only then
 * looks at labels, buttons and the pasteboard. What the buttons ask of the rest of the program
 * ends up as strings in the rig's `calls`, in the order it happened.
 */
#include "MainWindow/Answers/AnalysisDocumentView.h"

#include "MainWindow/Answers/AnswerViewsRig.h"
#include "Foundation/RTFReader.h"
#include "MainWindow/Answers/MarkdownView.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/StatusLabel.h"

#include <QFrame>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// Fixed and in UTC, so that the date doesn't depend on when or where the test runs. Tests add
// seconds to it to stand for a later rewrite.
const QDateTime kModified = QDateTime(QDate(2025, 3, 4), QTime(11, 5), Qt::UTC);

struct DocumentRig : AnswerViewsRig {
    std::unique_ptr<AnalysisDocumentView> view;
    int loads = 0;

    RecordingLibrary::Analysis answer(const QString& name, const QString& path,
                                      std::optional<QDateTime> modified = kModified) const
    {
        return RecordingLibrary::Analysis{name, path, modified};
    }
    // Good for one call per rig: it waits for the count to pass 0, and `loads` is not set back.
    // The signal is connected after the view is built, so this relies on the load ending later,
    // from the event loop; one that ended inside the constructor would go uncounted and the wait
    // would fail.
    bool open(const RecordingLibrary::Analysis& analysis)
    {
        view = std::make_unique<AnalysisDocumentView>(analysis, recording, settings(), &commands, panel.services,
                                                      [this](const AnalysisPrompt& p) { calls.append("browse " + p.name); });
        QObject::connect(&view->document(), &AnalysisDocument::loaded, view.get(), [this] { ++loads; });
        view->resize(760, 520);
        view->show();
        return waitForLoad(0);
    }
    // `before` is the value of `loads` taken before the load was set off. Taking it afterwards
    // could count a load that has already ended and wait for one that never comes.
    bool waitForLoad(int before)
    {
        return spinUntil([&] { return loads > before; });
    }
    // Finds hidden buttons too, so a test of whether one is shown has to ask isVisibleTo. Gives
    // null when no button bears exactly this text.
    QToolButton* toolButton(const QString& text) const
    {
        for (QToolButton* button : view->findChildren<QToolButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    QLabel* label(const QString& text) const
    {
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    }
    QList<StatusLabel*> warnings() const { return shown<StatusLabel>(view.get()); }
    // The shown widgets of the view's column, top to bottom, with a divider named as such.
    QStringList column() const
    {
        QStringList kinds;
        // A std::function, because the lambda has to call itself by name to go down into plain
        // containers.
        std::function<void(QLayout*)> walk = [&](QLayout* layout) {
            for (int i = 0; i < layout->count(); ++i) {
                // Null for spacers and nested layouts, which are passed over; only widgets that
                // have a layout of their own are walked into.
                QWidget* widget = layout->itemAt(i)->widget();
                if (!widget || !widget->isVisibleTo(view.get()))
                    continue;
                auto* frame = qobject_cast<QFrame*>(widget);
                // The shape decides, not the cast alone: QStackedWidget and QLabel derive from
                // QFrame as well, so the body would otherwise pass for a divider.
                if (frame && frame->frameShape() == QFrame::HLine)
                    kinds.append("divider");
                else if (qobject_cast<StatusLabel*>(widget))
                    kinds.append("warning");
                else if (qobject_cast<QStackedWidget*>(widget))
                    kinds.append("body");
                else if (widget->layout() && !qobject_cast<QStackedWidget*>(widget) && widget->findChild<QToolButton*>())
                    kinds.append("header");
                else if (widget->layout())
                    walk(widget->layout());
            }
        };
        walk(view->layout());
        return kinds;
    }
};

} // namespace

TEST(AnalysisDocumentView, ShowsWhoWroteTheAnswerAndWhetherItWasCutShort)
{
    DocumentRig rig;
    const QString path = rig.write("2025-03-04 10.30 Call - Summary.md", "# Summary\n\n- Ship it on Friday.\n");
    // Written before the view opens, as the author and the limit that was reached are read along
    // with the answer.
    AnswerAuthor{"Scribe", "scribe-2", AnswerLimit::longestAnswer}.write(path);
    ASSERT_TRUE(rig.open(rig.answer("Summary", path)));

    // The date part comes from the view's own byline function, so the test doesn't depend on how
    // dates are written; only the author part is spelled out.
    const QString byline = AnalysisDocumentView::byline(kModified, std::nullopt) + " · Written by Scribe";
    ASSERT_NE(rig.label(byline), nullptr) << labelTexts(rig.view.get()).join('|').toStdString();
    EXPECT_EQ(rig.label(byline)->toolTip(), "Model: scribe-2");
    ASSERT_EQ(rig.warnings().size(), 1);
    EXPECT_EQ(rig.warnings().at(0)->text(),
              "This answer was cut short: Scribe reached the longest answer. Raise Longest answer in Settings → "
              "Prompts, or choose a lower effort, then Ask Again.");
    EXPECT_EQ(rig.column(), (QStringList{"header", "divider", "warning", "divider", "body"}));
    EXPECT_TRUE(rig.view->findChild<MarkdownView*>()->text().contains("Ship it on Friday."));
    test::saveScreenshot(*rig.view, "AnalysisDocumentView-cut-short");

    const QString plain = rig.write("2025-03-04 10.30 Call - Notes.md", "Notes\n");
    DocumentRig bare;
    // Neither a date nor an author is known here: the byline shrinks to the general wording
    // without a tooltip, and the warning goes together with its divider.
    ASSERT_TRUE(bare.open(bare.answer("Notes", plain, std::nullopt)));
    ASSERT_NE(bare.label("Written by a model"), nullptr) << labelTexts(bare.view.get()).join('|').toStdString();
    EXPECT_TRUE(bare.label("Written by a model")->toolTip().isEmpty());
    EXPECT_TRUE(bare.warnings().isEmpty());
    EXPECT_EQ(bare.column(), (QStringList{"header", "divider", "body"}));
}

TEST(AnalysisDocumentView, TellsWhyAnAnswerCantBeReadAndKeepsCopyOff)
{
    DocumentRig rig;
    // The bytes FF and FE occur nowhere in valid UTF-8, so the decoding must fail although the
    // rest is plain ASCII.
    const QString path = rig.write("2025-03-04 10.30 Call - Summary.md", "# Summary \xff\xfe broken\n");
    AnswerAuthor{"Scribe", "scribe-2", std::nullopt}.write(path);
    ASSERT_TRUE(rig.open(rig.answer("Summary", path)));
    EXPECT_NE(rig.label("Can't Read Summary"), nullptr) << labelTexts(rig.view.get()).join('|').toStdString();
    EXPECT_TRUE(rig.view->document().error()->contains("2025-03-04 10.30 Call - Summary.md"));
    EXPECT_FALSE(rig.toolButton("Copy")->isEnabled());
    EXPECT_TRUE(rig.toolButton("Open")->isEnabled());
    EXPECT_TRUE(rig.toolButton("Ask Again")->isVisibleTo(rig.view.get()));
    EXPECT_EQ(rig.view->document().author(), (AnswerAuthor{"Scribe", "scribe-2", std::nullopt})) << "still read";
    // Called directly, past the disabled button: copy itself must leave the pasteboard alone when
    // there is no text.
    rig.view->copy(MarkdownCopy::Form::standard);
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());

    DocumentRig missing;
    // No such file exists. The open still has to succeed, so loaded is emitted for a failed read
    // as well.
    ASSERT_TRUE(missing.open(missing.answer("Summary", missing.recording + " - gone.md")));
    EXPECT_NE(missing.label("Can't Read Summary"), nullptr);
}

TEST(AnalysisDocumentView, ReloadsAnAnswerRewrittenOnDisk)
{
    DocumentRig rig;
    const QString path = rig.write("2025-03-04 10.30 Call - Summary.md", "First version\n");
    ASSERT_TRUE(rig.open(rig.answer("Summary", path)));
    EXPECT_EQ(rig.view->document().text(), "First version\n");

    rig.write("2025-03-04 10.30 Call - Summary.md", "Second version\n");
    const int before = rig.loads;
    // Same name and path as before, with a date a minute later: this stands for the rewrite the
    // view has to notice.
    rig.view->setAnalysis(rig.answer("Summary", path, kModified.addSecs(60)));
    ASSERT_TRUE(rig.waitForLoad(before));
    EXPECT_EQ(rig.view->document().text(), "Second version\n");
    EXPECT_TRUE(rig.view->findChild<MarkdownView*>()->text().contains("Second version"));

    // Only the latest load is applied, whichever read ends first.
    rig.write("2025-03-04 10.30 Call - Follow-up Email.md", "Other answer\n");
    const int beforeBoth = rig.loads;
    // The event loop doesn't run between the two calls, so the second replaces the first while
    // that load is still pending.
    rig.view->setAnalysis(rig.answer("Summary", path, kModified.addSecs(120)));
    rig.view->setAnalysis(rig.answer("Follow-up Email", rig.folder.filePath("2025-03-04 10.30 Call - Follow-up Email.md")));
    ASSERT_TRUE(spinUntil([&] { return rig.view->document().text() == QString("Other answer\n"); }));
    // Gives a late signal from the dropped load the chance to be counted before the number is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.loads, beforeBoth + 1) << "the dropped load brought nothing";
}

TEST(AnalysisDocumentView, CopiesAsksAgainAndOpens)
{
    DocumentRig rig;
    const QByteArray markdown = "## Summary\n- **Ship** it\n";
    const QString path = rig.write("2025-03-04 10.30 Call - Summary.md", markdown);
    ASSERT_TRUE(rig.open(rig.answer("Summary", path)));

    click(rig.toolButton("Copy"));
    EXPECT_EQ(rig.pasteboard.types(), (QStringList{Pasteboard::kRTF, Pasteboard::kHTML, Pasteboard::kPlainText}));
    // The plain click offers three forms, and its plain text is the Markdown source, byte for
    // byte. The menu's second entry below gives plain text without markup instead: "- **Ship** it"
    // becomes a bullet, a tab and "Ship it".
    EXPECT_EQ(rig.pasteboard.data(Pasteboard::kPlainText), markdown);
    QMenu* copyMenu = rig.toolButton("Copy")->menu();
    ASSERT_EQ(copyMenu->actions().size(), 2);
    copyMenu->actions().at(0)->trigger();
    EXPECT_EQ(rig.pasteboard.types(), QStringList{Pasteboard::kPlainText}) << copyMenu->actions().at(0)->text().toStdString();
    copyMenu->actions().at(1)->trigger();
    // Read back through RTFReader, so that the test compares the words and not the RTF codes
    // around them.
    EXPECT_EQ(RTFReader::plainText(rig.pasteboard.data(Pasteboard::kRTF)), "Summary\n•\tShip it\n")
        << copyMenu->actions().at(1)->text().toStdString();
    EXPECT_EQ(rig.pasteboard.data(Pasteboard::kPlainText), "Summary\n•\tShip it\n");

    click(rig.toolButton("Ask Again"));
    click(rig.toolButton("Open"));
    EXPECT_EQ(rig.calls, (QStringList{"analyze " + rig.recording + " Summary default", "openFile " + path}));
    EXPECT_TRUE(rig.toolButton("Ask Again")->toolTip().startsWith("Run “Summary” again on the transcript"));

    QMenu* again = rig.toolButton("Ask Again")->menu();
    // The menu is never popped up here, so the signal is sent by hand to run what is tied to its
    // opening.
    Q_EMIT again->aboutToShow();
    QStringList items;
    // A separator with text is a section heading and is put in brackets; one without text becomes
    // a dash.
    for (QAction* action : again->actions())
        items.append(action->isSeparator() ? (action->text().isEmpty() ? "—" : "[" + action->text() + "]") : action->text());
    ASSERT_GE(items.size(), 4) << items.join('|').toStdString();
    EXPECT_EQ(items.first(), "[Ask Again With]");
    EXPECT_EQ(items.last(), "Browse All Models…");
    // The last entry is triggered before the one under the heading, and `calls` must show that
    // order. mid(2) skips the two calls made by the buttons above.
    again->actions().last()->trigger();
    again->actions().at(1)->trigger();
    EXPECT_EQ(rig.calls.mid(2), (QStringList{"browse Summary", "analyze " + rig.recording + " Summary openai/gpt-4o-mini"}));
}

TEST(AnalysisDocumentView, AsksAgainOnlyForTheStoredPromptTheAnswerBelongsTo)
{
    // The names differ only in a character that the answer's name has as a space: both
    // "Action/Items" and "Action:Items" match "Action Items", so the order of the list has to
    // decide.
    AnalysisPrompt first{QUuid::createUuid(), "Action/Items", "first", std::nullopt, std::nullopt};
    AnalysisPrompt second{QUuid::createUuid(), "Action:Items", "second", std::nullopt, std::nullopt};
    const QList<AnalysisPrompt> prompts = {first, second};
    EXPECT_EQ(AnalysisDocumentView::prompt("Action Items", prompts), first) << "the first of two alike wins";
    EXPECT_EQ(AnalysisDocumentView::prompt("Action Items", {second, first}), second);
    EXPECT_EQ(AnalysisDocumentView::prompt("Answer", prompts), std::nullopt) << "the free question has no prompt";

    DocumentRig rig;
    const QString path = rig.write("2025-03-04 10.30 Call - Answer.md", "An answer\n");
    ASSERT_TRUE(rig.open(rig.answer("Answer", path)));
    // The button is still there, only hidden; that is why it can be found and asked.
    EXPECT_FALSE(rig.toolButton("Ask Again")->isVisibleTo(rig.view.get()));
}
