#pragma once
// The recording's two level rows, microphone first: the microphone row carries the microphone
// picker in place of its name when the settings and the model are given. Follows the level
// meters alone for the levels. Main thread.

#include <QWidget>
#include <optional>

class QToolButton;

namespace pm {

class AppModel;
class AppSettings;
class LevelMeters;
class LevelRow;

class LevelRows : public QWidget {
    Q_OBJECT

public:
    // Without settings or model the microphone's name is plain text.
    LevelRows(LevelMeters& levels, const std::optional<QString>& microphoneName, AppSettings* settings,
              AppModel* model, QWidget* parent = nullptr);

    static QString microphoneTitle(const std::optional<QString>& microphoneName);
    // The recorded microphone's name, in its row and on the picker's button.
    void setMicrophoneTitle(const QString& title);

    LevelRow* microphone() const { return m_microphone; }
    LevelRow* system() const { return m_system; }

private:
    LevelRow* m_microphone = nullptr;
    LevelRow* m_system = nullptr;
    QToolButton* m_picker = nullptr;
};

} // namespace pm
