#include "MainWindow/Answers/CustomPromptSheet.h"

#include "MainWindow/Answers/AnswerViewsRig.h"
#include "Core/SettingsKeys.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "UI/StatusLabel.h"
#include "Support/FocusWalk.h"
#include "UI/KeyboardAccess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Kind = AppModel::AnalysisState::Kind;

namespace {

struct SheetRig : AnswerViewsRig {
    std::unique_ptr<CustomPromptSheet> sheet;

    SheetRig()
    {
        sheet = std::make_unique<CustomPromptSheet>(recording, settings(), states, &commands, panel.services);
        sheet->show();
    }
};

} // namespace

TEST(CustomPromptSheet, AsksOnlyAQuestionThatIsNotBlankAndNotBeingAnswered)
{
    SheetRig rig;
    EXPECT_EQ(rig.sheet->width(), 520);
    EXPECT_GE(rig.sheet->editor()->minimumHeight(), 140);
    EXPECT_FALSE(rig.sheet->askButton()->isEnabled());
    EXPECT_EQ(rig.sheet->note(), "The transcript is sent along with the prompt. Its answer is saved next to the "
                                 "recording as “2025-03-04 10.30 Call - Answer.md”; an earlier one goes to the Trash.");

    rig.sheet->editor()->setPlainText("  \n\t\n ");
    EXPECT_FALSE(rig.sheet->askButton()->isEnabled()) << "blanks only";
    rig.sheet->editor()->setPlainText("Who owns the launch?");
    EXPECT_TRUE(rig.sheet->askButton()->isEnabled());

    rig.set(AnalysisPrompt::custom(), analysisState(Kind::running));
    ASSERT_TRUE(spinUntil([&] { return !rig.sheet->askButton()->isEnabled(); }));
    EXPECT_EQ(rig.sheet->note(), "An answer to a custom prompt is being written for this recording: wait for it, or "
                                 "cancel it, before asking again.");
    EXPECT_EQ(shown<StatusLabel>(rig.sheet.get()).size(), 1);
    test::saveScreenshot(*rig.sheet, "CustomPromptSheet-running");

    rig.set(AnalysisPrompt::custom(), analysisState(Kind::failed, "Busy."));
    ASSERT_TRUE(spinUntil([&] { return rig.sheet->askButton()->isEnabled(); }));
    test::saveScreenshot(*rig.sheet, "CustomPromptSheet");
    rig.sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(rig.sheet.get()));
    QTest::keyClick(rig.sheet->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(rig.calls, QStringList{"analyze " + rig.recording + " Answer default"});
    EXPECT_EQ(rig.sheet->result(), QDialog::Accepted);
}

TEST(CustomPromptSheet, CancelKeepsTheQuestionInTheSettingsFile)
{
    SheetRig rig;
    rig.sheet->editor()->setFocus();
    QTest::keyClicks(rig.sheet->editor(), "What was decided?");
    QTest::keyClick(rig.sheet->editor(), Qt::Key_Escape);
    EXPECT_FALSE(rig.sheet->isVisible());
    EXPECT_EQ(rig.sheet->result(), QDialog::Rejected);
    EXPECT_TRUE(rig.calls.isEmpty());
    EXPECT_EQ(rig.settings().customPrompt().text, "What was decided?");
    EXPECT_EQ(rig.settings().customPrompt().id, AnalysisPrompt::customID());

    const QString suite = rig.panel.app.defaults->filePath();
    rig.panel.app.defaults->waitUntilWritten();
    QFile file(suite);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << suite.toStdString();
    // Stored as data that holds the prompt's JSON.
    const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object().value("customPrompt").toObject();
    const QByteArray json = QByteArray::fromBase64(data.value("$data").toString().toLatin1());
    EXPECT_EQ(QJsonDocument::fromJson(json).object().value("text").toString(), "What was decided?") << json.toStdString();

    CustomPromptSheet again(rig.recording + ".other.m4a", rig.settings(), rig.states, &rig.commands, rig.panel.services);
    EXPECT_EQ(again.editor()->toPlainText(), "What was decided?") << "kept for every recording";
}

TEST(CustomPromptSheet, IsWalkedFromTheKeyboardInBothPalettes)
{
    KeyboardAccess::install();
    SheetRig rig;
    EXPECT_EQ(faultsInBothLooks(*rig.sheet, QStringLiteral("keyboard-custom-prompt")), QStringList());
}
