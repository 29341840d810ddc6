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
    QJsonObject written;
    {
        const std::lock_guard lock(mutex);
        if (!std::exchange(writeAsked, false) || keepsFile)
            return;
        written = values;
    }
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcDefaults) << "can't make" << folder;
        return;
    }
    try {
        TextFiles::writeBytesAtomically(filePath, JSONWriter::write(written, {.pretty = true}));
    } catch (const FileError& error) {
        qCWarning(lcDefaults) << "can't write" << filePath << error.localizedDescription();
    }
}

} // namespace pm
