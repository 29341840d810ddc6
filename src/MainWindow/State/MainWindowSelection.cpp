/*
 * Standardizes a recording's path once, on construction, so that comparison and lookup can use the
 * stored path as it stands.
 */
#include "MainWindow/State/MainWindowSelection.h"

#include "Foundation/FilePaths.h"

namespace pm {

MainWindowSelection MainWindowSelection::recording(const QString& path)
{
    return MainWindowSelection(Kind::recording, FilePaths::standardized(path));
}

std::optional<QString> MainWindowSelection::recording() const
{
    if (m_kind == Kind::recorder)
        return std::nullopt;
    return m_path;
}

} // namespace pm
