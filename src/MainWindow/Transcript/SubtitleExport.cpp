/*
 * Turns a transcript document into a subtitle file in three steps that hand over through
 * callbacks: exportDocument reads and parses as background work, openDialog asks for place and
 * format, and finish renders and writes as a second piece of background work. The transcript is
 * parsed once and passed along as one shared constant object. Failed reads and writes end in
 * report; a document without cues ends the export with no dialog and no message. The helpers at
 * the end convert between a format, its filter text and its file ending.
 */
#include "MainWindow/Transcript/SubtitleExport.h"

#include "Activity/ActivityLog.h"
#include "Foundation/AppError.h"
#include "Foundation/BackgroundRelease.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"
#include "Transcription/Subtitles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>
#include <memory>

namespace pm::SubtitleExport {

namespace {

// The same message goes to the activity log and to the window, but only the window's title is
// translated. The fresh id keeps two problems with equal text apart.
void report(const QString& name, const QString& message, MainWindowNavigation& navigation,
            const ActivityLogFunction& record)
{
    record(ActivityEntry::Level::error, QStringLiteral("Couldn't export the subtitles of “%1”").arg(name), message);
    //: %1 = the transcript's or edited copy's file name
    const QString title = QCoreApplication::translate("SubtitleExport", "Couldn't Export the Subtitles of “%1”").arg(name);
    navigation.setFileProblem(MainWindowNavigation::FileProblem{QUuid::createUuid(), title, message});
}

// A sheet already over the key window: the dialog goes into a window of its own.
QWidget* parentFor(QWidget* keyWindow)
{
    if (!keyWindow)
        return nullptr;
    // The search goes through all descendants, so a sheet opened over another dialog counts too.
    // Hidden and non-modal dialogs don't.
    const QList<QDialog*> dialogs = keyWindow->findChildren<QDialog*>();
    const bool showsSheet = std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog* dialog) {
        return dialog->isVisible() && dialog->windowModality() != Qt::NonModal;
    });
    return showsSheet ? nullptr : keyWindow;
}

// Owns the background work of one step of an export (the read, the write); a child of the
// navigation, which stops a read and waits for a write when it goes, and deleted once the
// outcome is shown.
struct Exporting : QObject {
    using QObject::QObject;
    BackgroundWork work{QStringLiteral("subtitle export")};
};

// Three outcomes: not rendered means there was nothing to write, rendered with a failure means the
// write threw, and rendered without one is success.
struct Written {
    bool rendered = false;
    std::optional<QString> failure;
};

// A transcript read for an export; the last holder lets go of it on the release thread.
using SharedTranscript = std::shared_ptr<const Transcript>;

SharedTranscript shared(Transcript transcript)
{
    // The deleter moves the contents out first, so the delete on the last holder's thread only
    // frees an emptied shell. Casting const away is allowed because the object was created
    // non-const here.
    return SharedTranscript(new Transcript(std::move(transcript)), [](const Transcript* held) {
        BackgroundRelease::release(std::move(*const_cast<Transcript*>(held)));
        delete held;
    });
}

// What the read of the document gives: its transcript when it has timestamps, or the failure.
struct Read {
    // Both stay empty when the document was read but has no cues.
    SharedTranscript transcript;
    std::optional<QString> failure;
};

Read readDocument(const QString& document, const Files& files)
{
    Read read;
    QString text;
    try {
        // Only a FileError becomes a message here, so a function put in place of files.read has to
        // throw that type to have its failure shown.
        text = files.read(document);
    } catch (const FileError& error) {
        read.failure = error.localizedDescription();
        return read;
    }
    SharedTranscript transcript = shared(Transcript::parse(text));
    // Tested before any dialog opens, so that nobody picks a place for a file that would have no
    // content.
    if (Subtitles::cues(*transcript))
        read.transcript = std::move(transcript);
    return read;
}

// Runs inside the dialog's finished signal, whatever the result. All it needs is copied out of the
// dialog before the work starts, because the dialog deletes itself on closing.
void finish(QFileDialog& dialog, const SharedTranscript& transcript, const QString& name,
            MainWindowNavigation& navigation, const ActivityLogFunction& record, const Write& write)
{
    const QStringList chosen = dialog.selectedFiles();
    if (dialog.result() != QDialog::Accepted || chosen.isEmpty())
        return;
    // The selected filter decides the format, not the ending of the chosen path.
    const SubtitleFormat format = formatOfFilter(dialog.selectedNameFilter()).value_or(SubtitleFormat::srt);
    const QString path = chosen.first();
    auto* writing = new Exporting(&navigation);
    // A default-made stop token can never ask for a stop, so the scope shields rendering and
    // writing from cancellation. The captures are values, so the work uses neither the dialog nor
    // the navigation.
    writing->work.start<Written>(
        [transcript, format, path, write](const std::stop_token&) {
            // An export asked for is written, even when the window goes meanwhile.
            const Cancellation::Scope uncancelled{std::stop_token()};
            Written written;
            const std::optional<QString> text = Subtitles::render(*transcript, format, !transcript->speakers().isEmpty());
            written.rendered = text.has_value();
            if (!text)
                return written;
            try {
                write(*text, path);
            } catch (const std::exception& error) {
                written.failure = AppError::description(error);
            }
            return written;
        },
        [writing, name, format, path, &navigation, record](const Written& written) {
            // Deferred, since this object owns the work whose callback is running.
            writing->deleteLater();
            if (!written.rendered)
                return;
            if (written.failure) {
                report(name, *written.failure, navigation, record);
                return;
            }
            record(ActivityEntry::Level::success,
                   QStringLiteral("Exported the subtitles of “%1” as %2").arg(name, title(format)), path);
        });
}

// Returns without waiting for the user; the finished signal carries the export on. The returned
// pointer is valid only until the dialog closes.
QFileDialog* openDialog(const SharedTranscript& transcript, const QString& name, const QString& audio,
                        MainWindowNavigation& navigation, const ActivityLogFunction& record, QWidget* keyWindow,
                        const Write& write)
{
    QWidget* parent = parentFor(keyWindow);
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt wants this option set before the dialog's other properties.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowTitle(QCoreApplication::translate("SubtitleExport", "Export Subtitles"));
    dialog->setLabelText(QFileDialog::Accept, QCoreApplication::translate("SubtitleExport", "Export"));
    // The dialog starts in the audio file's folder, which need not be the document's.
    dialog->setDirectory(QFileInfo(audio).absolutePath());
    QStringList filters;
    for (const SubtitleFormat format : allCases<SubtitleFormat>())
        filters.append(nameFilter(format));
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
    dialog->selectFile(renamed(name, SubtitleFormat::srt));
    // Keeps the name's ending in step with the filter. Only the bare file name is passed back, so
    // the folder the user has browsed to stays.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        const std::optional<SubtitleFormat> format = formatOfFilter(filter);
        const QStringList chosen = dialog->selectedFiles();
        if (format && !chosen.isEmpty())
            dialog->selectFile(renamed(QFileInfo(chosen.first()).fileName(), *format));
    });
    // The window and its navigation may go while a dialog of its own stays open.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, transcript, name, shown = QPointer<MainWindowNavigation>(&navigation), record, write] {
                         if (shown)
                             finish(*dialog, transcript, name, *shown, record, write);
                     });
    // With a parent, open() makes the dialog modal to that window; without one, show() blocks no
    // other window.
    if (parent)
        dialog->open();
    else
        dialog->show();
    return dialog;
}

} // namespace

void writeText(const QString& text, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The count is compared in bytes, not characters: “é” is one character but two bytes in UTF-8.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(FileError::Operation::write, path, 0, file.errorString());
}

QString title(SubtitleFormat format)
{
    return format == SubtitleFormat::srt ? QStringLiteral("SRT") : QStringLiteral("WebVTT");
}

QString nameFilter(SubtitleFormat format)
{
    // formatOfFilter recognizes a format by this exact text, so both must go on using this one
    // function.
    return QStringLiteral("%1 (*.%2)").arg(title(format), rawValue(format));
}

std::optional<SubtitleFormat> formatOfFilter(const QString& filter)
{
    for (const SubtitleFormat format : allCases<SubtitleFormat>()) {
        if (filter == nameFilter(format))
            return format;
    }
    return std::nullopt;
}

QString renamed(const QString& name, SubtitleFormat format)
{
    QString result = name;
    // Only the formats' own endings are removed, in any case, so “Notes 2.5” keeps its “.5” and a
    // name that already has a subtitle ending doesn't get a second one.
    for (const SubtitleFormat each : allCases<SubtitleFormat>()) {
        const QString ending = u'.' + rawValue(each);
        if (result.endsWith(ending, Qt::CaseInsensitive))
            result.chop(ending.size());
    }
    return result + u'.' + rawValue(format);
}

// Returns at once. The key window may close during the read, so it is held weakly; if it is gone,
// the dialog opens without a parent.
void exportDocument(const QString& document, const QString& audio, MainWindowNavigation& navigation,
                    const ActivityLogFunction& record, QWidget* keyWindow, Opened opened, Files files)
{
    const QString name = FilePaths::nameWithoutExtension(document);
    auto* reading = new Exporting(&navigation);
    reading->work.start<Read>(
        [document, files](const std::stop_token&) { return readDocument(document, files); },
        [reading, name, audio, &navigation, record, shownOver = QPointer<QWidget>(keyWindow), opened,
         write = files.write](const Read& read) {
            reading->deleteLater();
            QFileDialog* dialog = nullptr;
            if (read.failure)
                report(name, *read.failure, navigation, record);
            else if (read.transcript)
                dialog = openDialog(read.transcript, name, audio, navigation, record, shownOver.data(), write);
            // Called after every read, with null when no dialog was opened.
            if (opened)
                opened(dialog);
        });
}

void exportDocument(const QString& document, const QString& audio, MainWindowNavigation& navigation)
{
    // The active window is taken now, before the read, so the dialog belongs to the window the
    // export was asked from.
    exportDocument(document, audio, navigation, ActivityLog::function(ActivityEntry::Category::transcription),
                          QApplication::activeWindow());
}

} // namespace pm::SubtitleExport
