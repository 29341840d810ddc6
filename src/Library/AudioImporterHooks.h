#pragma once
// What the main window does around imports: each imported or failed file, dropped files handed
// over or forgotten, the filter of the "Transcribe Audio File…" open panel. Owns the dropped sources still
// on their way; the window's effects are injected. Main thread only.

#include "Core/ActivityEntry.h"
#include "Foundation/AppError.h"

#include <QSet>
#include <QStringList>
#include <functional>

namespace pm {

class AudioImporter;
class RecordingLibrary;

class AudioImporterHooks {
public:
    struct Effects {
        std::function<void()> markImported;                 // "hasImportedRecordings" becomes true
        std::function<RecordingLibrary*()> library;
        std::function<bool()> recorderSelected;             // the window shows the recorder pane
        std::function<void(const QString& recording)> open;
        std::function<void(const QString& recording)> transcribe;
        std::function<void(const QString& title, const QString& message)> showProblem;
        ActivityLogFunction logRecording;
        ActivityLogFunction logTranscription;
    };

    explicit AudioImporterHooks(Effects effects);

    // The importer's two handlers.
    void imported(const QString& source, const QString& recording, bool show);
    void importFailed(const QString& source, const AppError& error);

    // Dropped files: a drop, the end of their countdown, and "Don't Transcribe".
    void filesDropped(const QStringList& waiting);
    void droppedTranscribe(const QStringList& files, AudioImporter& importer);
    void droppedCancelled(const QStringList& files);

    // One file's name in curly quotes, else "<n> dropped files".
    static QString describe(const QStringList& files);
    // The open panel's filter of importable files.
    static QString nameFilter();

    const QSet<QString>& droppedSources() const { return m_droppedSources; }

private:
    Effects m_effects;
    QSet<QString> m_droppedSources;
};

} // namespace pm
