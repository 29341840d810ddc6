#include "Analysis/RecordingAnalysis.h"

#include "Foundation/FilePaths.h"
#include "Foundation/UUIDText.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pm {

namespace {

using Level = ActivityEntry::Level;

// An older kept copy, moved to a hidden name in its folder while the newer answer takes its
// place: deleted once that worked, else put back, so a failed move never loses it.
class OlderCopy {
public:
    explicit OlderCopy(const QString& path)
        : m_path(path)
        , m_hidden(QDir(QFileInfo(path).path()).filePath(QStringLiteral(".previous-") + UUIDText::text(QUuid::createUuid())))
    {
        // A folder by that name is not a copy: it stays, and the answer can't take its name.
        if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
            m_moved = tryMove(m_path, m_hidden);
    }

    OlderCopy(const OlderCopy&) = delete;
    OlderCopy& operator=(const OlderCopy&) = delete;

    ~OlderCopy()
    {
        if (m_moved)
            tryMove(m_hidden, m_path);
    }

    void discard()
    {
        if (m_moved)
            QFile::remove(m_hidden);
        m_moved = false;
    }

private:
    static bool tryMove(const QString& from, const QString& to)
    {
        try {
            Files::move(from, to);
            return true;
        } catch (const FileError&) {
            return false;
        }
    }

    QString m_path;
    QString m_hidden;
    bool m_moved = false;
};

} // namespace

void RecordingAnalysis::setAside(const QString& answer, const DiscardFunction& discard, const ActivityLogFunction& log)
{
    const QString name = QFileInfo(answer).fileName();
    QString discardError;
    try {
        discard(answer);
        log(Level::info, QStringLiteral("The previous ") + name + QStringLiteral(" went to the Trash"), std::nullopt);
        return;
    } catch (const std::exception& error) {
        discardError = QString::fromUtf8(error.what());
    }
    const QString keptName = FilePaths::nameWithoutExtension(name) + QStringLiteral(" (previous).md");
    const QString kept = QDir(QFileInfo(answer).path()).filePath(keptName);
    OlderCopy older(kept);
    try {
        Files::move(answer, kept);
    } catch (const FileError& error) {
        log(Level::error,
            QStringLiteral("Couldn't keep the previous ") + name + QStringLiteral(", so the new answer wasn't written"),
            error.localizedDescription());
        throw;
    }
    older.discard();
    log(Level::info, QStringLiteral("The previous answer is kept as ") + keptName,
        QStringLiteral("It couldn't go to the Trash: ") + discardError);
}

} // namespace pm
