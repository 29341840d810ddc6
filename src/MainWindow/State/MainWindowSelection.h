#pragma once
// What the main window shows: one recording, named by the standardized path of its main
// audio file (its identity in every view), or the recorder. A plain value; any thread.

#include <QString>
#include <optional>

namespace pm {

class MainWindowSelection {
public:
    enum class Kind { recording, recorder };

    // The path is standardized here, so that two spellings of one file select alike.
    static MainWindowSelection recording(const QString& path);
    static MainWindowSelection recorder() { return MainWindowSelection(Kind::recorder, {}); }

    Kind kind() const { return m_kind; }
    // The recording's path; none when the recorder is shown.
    std::optional<QString> recording() const;

    bool operator==(const MainWindowSelection&) const = default;

private:
    MainWindowSelection(Kind kind, QString path) : m_kind(kind), m_path(std::move(path)) {}

    Kind m_kind;
    QString m_path;
};

} // namespace pm
