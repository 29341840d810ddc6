/*
 * Drives the subtitle export the way a user would: a rig writes a transcript into a folder, the
 * export reads it, and the test works the resulting QFileDialog with key presses. Outcomes show in
 * the file on disk, in the activity entries of rig.logged and in the navigation's fileProblem().
 * Reading and writing happen off the main thread, so a test waits for the callback or the log
 * entry before it looks at them. Two tests pass in a read or write that stops at a HeldStep, so
 * they can inspect or tear down the window midway.
 */
#include "MainWindow/EditedCopies/EditedCopiesRig.h"
#include "Foundation/MainQueue.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/ShownRecordingMemory.h"
#include "MainWindow/Transcript/SubtitleExport.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"
#include "Support/HeldStep.h"
#include "Support/SpinUntil.h"
#include "Support/WebVTTValidator.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace pm;
using namespace pm::test;

namespace {

// The last line's time was edited back by hand.
const QString kExportTimed = QStringLiteral("Call\n\n"
                                      "[00:00:00] Speaker 1: Good morning, everyone.\n"
                                      "[00:00:04] Speaker 2: Morning. Let's look at the numbers first.\n"
                                      "[00:00:09] Speaker 1: Fine.\n"
                                      "[00:00:02] Speaker 2: Sorry <3 & hello.\n");

// The constructor writes the transcript, so a test can delete it or lock its folder before calling
// open().
class ExportRig : public EditedCopiesRig {
public:
    explicit ExportRig(const QString& text = kExportTimed, const QString& folderName = {})
        : m_folder(folderName.isEmpty() ? folder() : path(folderName))
    {
        QDir().mkpath(m_folder);
        write(documentPath(), text);
    }

    QString documentPath() const { return m_folder + u'/' + kCallBase + " - Short.txt"; }
    // Only a path: no audio is created here, and the cancelled export below finds the transcript
    // alone in the folder.
    QString audioPath() const { return m_folder + u'/' + kCallBase + ".m4a"; }
    QString folderPath() const { return m_folder; }

    // The dialog once the document is read; null when none opens.
    QFileDialog* open(QWidget* keyWindow = nullptr, SubtitleExport::Files files = {})
    {
        return opened(navigation, keyWindow, std::move(files));
    }
    QFileDialog* opened(MainWindowNavigation& over, QWidget* keyWindow, SubtitleExport::Files files)
    {
        // Tells three outcomes apart: an empty optional while no answer has come, one holding null
        // when nothing opened, and one holding the dialog. It is shared with the callback, which
        // may still run after a wait that timed out has returned.
        auto answer = std::make_shared<std::optional<QPointer<QFileDialog>>>();
        SubtitleExport::exportDocument(documentPath(), audioPath(), over, recorder(), keyWindow,
                                       [answer](QFileDialog* dialog) { *answer = dialog; }, std::move(files));
        const bool answered = spinUntil([&] { return answer->has_value(); });
        EXPECT_TRUE(answered) << "the export never said whether a dialog opened";
        return answered ? answer->value().data() : nullptr;
    }

    static QLineEdit* nameField(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }
    // The user picks the format in the dialog's list of types.
    static void chooseFormat(QFileDialog& dialog, int index)
    {
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(types);
        // Uses key presses because QComboBox emits activated only for a user's choice, not for
        // setCurrentIndex(). From 0 to 1 takes one Down. The current index sends no key, and an
        // index outside the list would keep the loop going forever.
        while (types->currentIndex() != index)
            QTest::keyClick(types, index > types->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    }

    MainWindowNavigation navigation{ShownRecordingMemory::inMemory()};

private:
    QString m_folder;
};

// A closed dialog is hidden and deletes itself.
bool isGone(QPointer<QFileDialog>& dialog)
{
    if (dialog && dialog->isVisible())
        return false;
    // processEvents() leaves DeferredDelete events alone, so they are sent here; otherwise the
    // QPointer would still hold a dialog that is merely hidden. A pointer that was null from the
    // start also counts as gone, so callers assert the dialog first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog.isNull();
}

// Counts the packets ffprobe finds in the first subtitle stream, one for each cue, as a second
// reader of the written file. A probe that can't start or runs over a minute gives -1, which no
// count of arrows equals; output that isn't a number gives 0.
int ffprobePackets(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-count_packets", "-select_streams", "s:0", "-show_entries", "stream=nb_read_packets",
                 "-of", "csv=p=0", path});
    if (!probe.waitForFinished(60000))
        return -1;
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toInt();
}

} // namespace

TEST(SubtitleExport, TheFormatRewritesTheNamesExtension)
{
    // The old extension matches in either case and the new one is lowercase: X.SRT becomes X.vtt.
    // Only a subtitle extension is replaced, so Call.txt becomes Call.txt.srt, and the dot in
    // 10.30 isn't taken for the start of one.
    const struct {
        const char* name;
        SubtitleFormat format;
        const char* renamed;
    } cases[] = {
        {"Call.srt", SubtitleFormat::vtt, "Call.vtt"},
        {"X.SRT", SubtitleFormat::vtt, "X.vtt"},
        {"Call.Vtt", SubtitleFormat::srt, "Call.srt"},
        {"Call", SubtitleFormat::vtt, "Call.vtt"},
        {"Call.txt", SubtitleFormat::srt, "Call.txt.srt"},
        {"10.30 Call.srt", SubtitleFormat::vtt, "10.30 Call.vtt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubtitleExport::renamed(c.name, c.format), c.renamed) << c.name;
    EXPECT_EQ(SubtitleExport::nameFilter(SubtitleFormat::srt), "SRT (*.srt)");
    EXPECT_EQ(SubtitleExport::formatOfFilter("WebVTT (*.vtt)"), SubtitleFormat::vtt);
    EXPECT_EQ(SubtitleExport::formatOfFilter("All files (*)"), std::nullopt);
}

TEST(SubtitleExport, WritesWebVTTChosenInTheDialog)
{
    ExportRig rig;
    QPointer<QFileDialog> dialog = rig.open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Export");
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(rig.folderPath()).canonicalPath());
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"SRT (*.srt)", "WebVTT (*.vtt)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "SRT (*.srt)");
    QLineEdit* name = ExportRig::nameField(*dialog);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), kCallBase + " - Short.srt");

    ExportRig::chooseFormat(*dialog, 1);
    EXPECT_EQ(name->text(), kCallBase + " - Short.vtt");
    name->setText("X.SRT");
    // WebVTT is already chosen, and chooseFormat() sends no key for the current index, so the list
    // goes to SRT and back to have the typed X.SRT renamed.
    ExportRig::chooseFormat(*dialog, 0);
    ExportRig::chooseFormat(*dialog, 1);
    EXPECT_EQ(name->text(), "X.vtt");
    name->setText(kCallBase + " - Short.vtt");
    QTest::keyClick(name, Qt::Key_Return);

    const QString written = rig.folderPath() + u'/' + kCallBase + " - Short.vtt";
    // The success entry comes after the write, so waiting for it also means the file can be read.
    ASSERT_TRUE(spinUntil([&] { return !rig.logged.isEmpty(); }));
    const QString text = EditedCopiesRig::read(written);
    EXPECT_TRUE(text.startsWith("WEBVTT")) << text.toStdString();
    EXPECT_TRUE(text.contains("Speaker 2")) << text.toStdString();
    // The transcript's last line carries a < and an &, which WebVTT cue text needs escaped, and
    // its time falls back from 9 to 2 seconds. The result has to be valid all the same.
    EXPECT_EQ(test::WebVTTValidator::problems(text), QStringList()) << text.toStdString();
    EXPECT_EQ(rig.logged[0], (Logged{ActivityEntry::Level::success,
                                     "Exported the subtitles of “2025-03-04 10.30 Call - Short” as WebVTT", written}));
    EXPECT_EQ(ffprobePackets(written), text.count(" --> "));
    // Keeps the comparison above from passing as 0 == 0 when ffprobe prints nothing and the file
    // has no cues.
    EXPECT_GE(text.count(" --> "), 3);
    EXPECT_EQ(rig.navigation.fileProblem(), std::nullopt);
    EXPECT_TRUE(isGone(dialog));
}

TEST(SubtitleExport, SRTIsTheFirstChoiceAndCancelWritesNothing)
{
    ExportRig rig;
    QPointer<QFileDialog> dialog = rig.open();
    ASSERT_TRUE(dialog);
    QTest::keyClick(ExportRig::nameField(*dialog), Qt::Key_Return);
    const QString written = rig.folderPath() + u'/' + kCallBase + " - Short.srt";
    ASSERT_TRUE(spinUntil([&] { return !rig.logged.isEmpty(); }));
    EXPECT_TRUE(EditedCopiesRig::read(written).startsWith("1\n00:00:00,000 --> ")) << EditedCopiesRig::read(written).toStdString();
    EXPECT_EQ(rig.logged[0].message, "Exported the subtitles of “2025-03-04 10.30 Call - Short” as SRT");
    EXPECT_EQ(ffprobePackets(written), EditedCopiesRig::read(written).count(" --> "));

    ExportRig cancelled;
    QPointer<QFileDialog> other = cancelled.open();
    ASSERT_TRUE(other);
    QTest::keyClick(other.data(), Qt::Key_Escape);
    EXPECT_TRUE(isGone(other));
    EXPECT_TRUE(cancelled.logged.isEmpty());
    // Lists the whole folder, so a stray file under any other name fails too.
    EXPECT_EQ(QDir(cancelled.folderPath()).entryList(QDir::Files), QStringList{kCallBase + " - Short.txt"});
}

TEST(SubtitleExport, OpensOverTheKeyWindowUnlessASheetIsUp)
{
    ExportRig rig;
    QWidget window;
    window.show();
    QPointer<QFileDialog> over = rig.open(&window);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->parentWidget(), &window);
    EXPECT_EQ(over->windowModality(), Qt::WindowModal);
    over->reject();
    EXPECT_TRUE(isGone(over));

    // Declared after the window so that it is destroyed first; the other way round, the window
    // would delete a child that lives on the stack.
    QDialog sheet(&window);
    sheet.open();
    QPointer<QFileDialog> own = rig.open(&window);
    ASSERT_TRUE(own);
    // A window already blocked by a sheet doesn't get a second one: the dialog stands on its own,
    // without a parent.
    EXPECT_EQ(own->parentWidget(), nullptr);
    EXPECT_TRUE(own->isVisible());
    own->reject();
    EXPECT_TRUE(isGone(own));
    EXPECT_TRUE(rig.logged.isEmpty());
}

TEST(SubtitleExport, NothingOpensWithoutTimesAndAnUnreadableDocumentIsReported)
{
    ExportRig untimed(QStringLiteral("Call\n\nSpeaker 1: Hello.\n"));
    // A transcript without times is no error: the callback gets null, and neither the log nor
    // fileProblem() changes.
    EXPECT_EQ(untimed.open(), nullptr);
    EXPECT_TRUE(untimed.logged.isEmpty());
    EXPECT_EQ(untimed.navigation.fileProblem(), std::nullopt);

    ExportRig missing;
    // The rig has already written the document, so removing it makes the read fail.
    QFile::remove(missing.documentPath());
    EXPECT_EQ(missing.open(), nullptr);
    ASSERT_EQ(missing.logged.size(), 1);
    EXPECT_EQ(missing.logged[0].level, ActivityEntry::Level::error);
    EXPECT_EQ(missing.logged[0].message, "Couldn't export the subtitles of “2025-03-04 10.30 Call - Short”");
    ASSERT_TRUE(missing.navigation.fileProblem());
    EXPECT_EQ(missing.navigation.fileProblem()->title, "Couldn't Export the Subtitles of “2025-03-04 10.30 Call - Short”");
    EXPECT_EQ(missing.navigation.fileProblem()->message, missing.logged[0].details);
}

TEST(SubtitleExport, WritesOffTheMainThreadReportsARefusalAndFinishesAWriteWhenTheWindowGoes)
{
    const struct {
        const char* name;
        bool refused;
        bool windowGoes;
    } cases[] = {
        {"written", false, false},
        {"refused", true, false},
        {"written while the window goes", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportRig rig;
        // Separate from the rig's own navigation and held by pointer, so that a case can destroy
        // it while the write is under way.
        auto navigation = std::make_unique<MainWindowNavigation>(ShownRecordingMemory::inMemory());
        auto step = std::make_shared<HeldStep>();
        // Starts as true, so the check below passes only if the write ran and found itself on
        // another thread.
        auto onMain = std::make_shared<std::atomic<bool>>(true);
        // Notes its thread before it stops, so the flag is settled once started() is true. A
        // refusal throws in place of writeText(), with the error of a read-only file system, so
        // that case leaves no file. The step and the flag are captured as shared pointers, which
        // keeps them alive for as long as the write needs them.
        const SubtitleExport::Write write = [step, onMain, refused = c.refused](const QString& text, const QString& path) {
            *onMain = MainQueue::isMainThread();
            step->hold();
            if (refused)
                throw FileError(FileError::Operation::write, path, EROFS);
            SubtitleExport::writeText(text, path);
        };
        QPointer<QFileDialog> dialog = rig.opened(*navigation, nullptr, {.write = write});
        ASSERT_TRUE(dialog);
        QTest::keyClick(ExportRig::nameField(*dialog), Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return step->started(); }));
        EXPECT_FALSE(*onMain);
        EXPECT_TRUE(isGone(dialog)) << "the dialog closes while the subtitles are written";
        EXPECT_TRUE(rig.logged.isEmpty());
        const QString written = rig.folderPath() + u'/' + kCallBase + " - Short.srt";
        // Has to come before the reset below, which waits for the write: with the step still held,
        // neither would finish.
        step->letGo();
        if (c.windowGoes) {
            navigation.reset();
            // Read with no wait in between, so the file must be complete by the time the
            // navigation is destroyed. The log isn't looked at in this case.
            EXPECT_TRUE(EditedCopiesRig::read(written).startsWith("1\n00:00:00,000 --> "));
            continue;
        }
        ASSERT_TRUE(spinUntil([&] { return !rig.logged.isEmpty(); }));
        EXPECT_EQ(rig.logged[0].level, c.refused ? ActivityEntry::Level::error : ActivityEntry::Level::success);
        EXPECT_EQ(navigation->fileProblem().has_value(), c.refused);
        if (c.refused) {
            EXPECT_EQ(navigation->fileProblem()->title, "Couldn't Export the Subtitles of “2025-03-04 10.30 Call - Short”");
            EXPECT_EQ(navigation->fileProblem()->message, rig.logged[0].details);
            EXPECT_FALSE(QFile::exists(written));
        } else {
            EXPECT_TRUE(EditedCopiesRig::read(written).startsWith("1\n00:00:00,000 --> "));
        }
    }
}

TEST(SubtitleExport, ReadsTheDocumentOffTheMainThreadAndOpensOnlyWhileTheWindowStands)
{
    enum class Meanwhile { nothing, keyWindowGoes, navigationGoes };
    const struct {
        const char* name;
        Meanwhile meanwhile;
    } cases[] = {
        {"read", Meanwhile::nothing},
        {"the key window goes while the document is read", Meanwhile::keyWindowGoes},
        {"the window goes while the document is read", Meanwhile::navigationGoes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportRig rig;
        auto navigation = std::make_unique<MainWindowNavigation>(ShownRecordingMemory::inMemory());
        auto keyWindow = std::make_unique<QWidget>();
        keyWindow->show();
        auto step = std::make_shared<HeldStep>();
        auto onMain = std::make_shared<std::atomic<bool>>(true);
        SubtitleExport::Files files;
        files.read = [step, onMain](const QString& path) {
            // Held on the main thread, the read would hold the check too.
            *onMain = MainQueue::isMainThread();
            if (!*onMain)
                step->hold();
            return TextFiles::readUTF8OrThrow(path);
        };
        auto answer = std::make_shared<std::optional<QPointer<QFileDialog>>>();
        SubtitleExport::exportDocument(rig.documentPath(), rig.audioPath(), *navigation, rig.recorder(),
                                       keyWindow.get(), [answer](QFileDialog* dialog) { *answer = dialog; }, files);
        // Either event ends the wait. A read on the main thread is never held and leads straight
        // to an answer, so it fails at the thread check instead of running into the timeout.
        ASSERT_TRUE(spinUntil([&] { return step->started() || answer->has_value(); }));
        ASSERT_FALSE(*onMain);
        // Gives an answer sent too early the chance to arrive before it is ruled out.
        QCoreApplication::processEvents();
        EXPECT_FALSE(answer->has_value()) << "nothing opens before the document is read";
        if (c.meanwhile == Meanwhile::navigationGoes) {
            // A read, unlike a write, isn't waited for: the step is still held here, and the reset
            // has to return regardless. Afterwards no answer is expected, not even null.
            navigation.reset();
            step->letGo();
            QCoreApplication::processEvents();
            EXPECT_FALSE(answer->has_value());
            EXPECT_TRUE(rig.logged.isEmpty());
            continue;
        }
        if (c.meanwhile == Meanwhile::keyWindowGoes)
            keyWindow.reset();
        step->letGo();
        ASSERT_TRUE(spinUntil([&] { return answer->has_value(); }));
        QPointer<QFileDialog> dialog = answer->value();
        ASSERT_TRUE(dialog);
        // Covers both remaining cases: keyWindow.get() is the window when it stayed and null after
        // the reset, where the dialog has to open without a parent.
        EXPECT_EQ(dialog->parentWidget(), keyWindow.get());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(ExportRig::nameField(*dialog)->text(), kCallBase + " - Short.srt");
        dialog->reject();
        EXPECT_TRUE(isGone(dialog));
        EXPECT_TRUE(rig.logged.isEmpty());
    }
}

TEST(SubtitleExportUnprivileged, AFolderThatCantBeWrittenIsReported)
{
    // Root isn't bound by permission bits, so the export would succeed in the locked folder.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root can write every folder; checked by the unprivileged run";
    ExportRig rig(kExportTimed, QStringLiteral("Locked"));
    // Read and execute still let the export find and read the document, so the dialog opens.
    // Without write permission no file can be created in the folder, and the failure comes only at
    // the write.
    ASSERT_TRUE(QFile::setPermissions(rig.folderPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QPointer<QFileDialog> dialog = rig.open();
    ASSERT_TRUE(dialog);
    QTest::keyClick(ExportRig::nameField(*dialog), Qt::Key_Return);
    const bool logged = spinUntil([&] { return !rig.logged.isEmpty(); });
    // Given back before the wait's result is asserted: a failed ASSERT returns at once and would
    // leave a folder whose contents can't be deleted.
    QFile::setPermissions(rig.folderPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(logged);
    EXPECT_EQ(rig.logged[0].level, ActivityEntry::Level::error);
    EXPECT_EQ(rig.logged[0].message, "Couldn't export the subtitles of “2025-03-04 10.30 Call - Short”");
    ASSERT_TRUE(rig.navigation.fileProblem());
    EXPECT_EQ(rig.navigation.fileProblem()->title, "Couldn't Export the Subtitles of “2025-03-04 10.30 Call - Short”");
    EXPECT_EQ(QDir(rig.folderPath()).entryList(QDir::Files), QStringList{kCallBase + " - Short.txt"});
}
