#include "Platform/UserDefaultsState.h"

#include "Foundation/JSONWriter.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcDefaults)

namespace pm {

void UserDefaults::State::writeIfAsked()
{
    QByteArray written;
    {
        const std::lock_guard lock(mutex);
        if (!std::exchange(writeAsked, false) || keepsFile)
            return;
        // Written out under the lock, so that no share of the values leaves it: a copy would
        // share their data with the next set, which Qt's share counts order unseen by the race
        // checker.
        written = JSONWriter::write(values, {.pretty = true});
    }
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcDefaults) << "can't make" << folder;
        return;
    }
    try {
        TextFiles::writeBytesAtomically(filePath, written);
    } catch (const FileError& error) {
        qCWarning(lcDefaults) << "can't write" << filePath << error.localizedDescription();
    }
}

} // namespace pm
