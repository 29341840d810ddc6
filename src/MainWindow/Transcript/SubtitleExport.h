#pragma once
// Exports the subtitles of a transcript or an edited copy: the document read in the
// background, then a save dialog in the recording's folder whose name filters stand for the
// format (SubRip or WebVTT), then the rendered cues written in UTF-8, rendered and written in
// the background; that work is the navigation's (its going away stops a read and waits for a
// write). Success goes to the activity log; a failure also to
// the main window's file-problem alert. Keeps no state between exports; the open dialog
// deletes itself when it closes. Main thread only.

#include "Core/ActivityEntry.h"
#include "Platform/TextFiles.h"
#include "Transcription/SubtitleFormat.h"

#include <QString>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace pm {

class MainWindowNavigation;

namespace SubtitleExport {

// "SRT", "WebVTT".
QString title(SubtitleFormat format);
// The dialog's name filter of the format: "SRT (*.srt)", "WebVTT (*.vtt)".
QString nameFilter(SubtitleFormat format);
std::optional<SubtitleFormat> formatOfFilter(const QString& filter);
// The name with a final ".srt" or ".vtt" (in any case) taken off and the format's extension put on.
QString renamed(const QString& name, SubtitleFormat format);

// Writes the text to the path in one step; throws the FileError. Called off the main thread.
using Write = std::function<void(const QString& text, const QString& path)>;
void writeText(const QString& text, const QString& path);

// How an export reads the document and writes the subtitles, both off the main thread; a read
// throws the FileError.
struct Files {
    std::function<QString(const QString& path)> read = TextFiles::readUTF8OrThrow;
    Write write = writeText;
};

// Gets the dialog once it is open, or null when none opens; main thread.
using Opened = std::function<void(QFileDialog* dialog)>;

// Reads the document (".txt") of the recording whose audio file is given, then opens the
// dialog for it; nothing is opened when the document has no timestamps or can't be read (that
// failure is reported). The dialog is window-modal on the key window, or a window of its own
// when the key window has gone or shows a sheet.
void exportDocument(const QString& document, const QString& audio, MainWindowNavigation& navigation,
                    const ActivityLogFunction& record, QWidget* keyWindow, Opened opened = {}, Files files = {});

// The shared activity log under the transcription category, and the application's key window.
void exportDocument(const QString& document, const QString& audio, MainWindowNavigation& navigation);

} // namespace SubtitleExport

} // namespace pm
