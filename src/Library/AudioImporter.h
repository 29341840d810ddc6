#pragma once
// The import queue of the main window: imports outside audio files one at a time in the
// background, publishes the file in progress, how far it is and how many wait, lets the
// user stop the batch and tells the owner of each outcome. Owns the import in progress,
// which it cancels and joins when it goes. Main thread only.

#include "Foundation/AppError.h"
#include "Foundation/BackgroundWork.h"
#include "Recording/AudioImportConversion.h"

#include <QObject>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class AudioImporter : public QObject {
    Q_OBJECT

public:
    struct Current {
        QString source;
        double progress = 0;
        int waiting = 0;
        bool operator==(const Current&) const = default;
    };

    using FolderProvider = std::function<QString()>;
    // Blocks on a worker thread; throws what AudioImport::importFile throws.
    using ImportFunction = std::function<QString(const QString& source, const QString& folder,
                                                 const AudioImport::Progress& progress)>;
    using ImportHandler = std::function<void(const QString& source, const QString& destination, bool isFirst)>;
    using FailureHandler = std::function<void(const QString& source, const AppError& error)>;

    // Whom it tells of each outcome; either may be empty.
    struct Outcomes {
        ImportHandler imported;
        FailureHandler failed;
    };

    explicit AudioImporter(FolderProvider folder, Outcomes outcomes = {}, QObject* parent = nullptr);
    AudioImporter(FolderProvider folder, ImportFunction import, Outcomes outcomes = {}, QObject* parent = nullptr);
    ~AudioImporter() override;

    const std::optional<Current>& current() const { return m_current; }
    bool isImporting() const { return m_current.has_value(); }

    // Queues the files after those waiting; an empty list changes nothing.
    void importFiles(const QStringList& files);
    // Empties the queue and cancels the import in progress.
    void cancel();

Q_SIGNALS:
    void currentChanged();

private:
    struct Outcome {
        std::optional<QString> destination;
        std::exception_ptr error;   // empty with no destination: cancelled
    };

    void startNext();
    void launch(const QString& source, const QString& folder, bool isFirst);
    void update(double fraction, const QString& source, quint64 serial);
    void finished(const QString& source, bool isFirst, const Outcome& outcome);
    void setCurrent(std::optional<Current> current);

    FolderProvider m_folder;
    ImportFunction m_import;
    Outcomes m_outcomes;
    std::optional<Current> m_current;
    QStringList m_queue;
    std::optional<quint64> m_task;   // the serial number of the import in progress
    bool m_nextIsFirst = true;
    quint64 m_serial = 0;
    BackgroundWork m_work{QStringLiteral("AudioImporter")};
};

} // namespace pm
