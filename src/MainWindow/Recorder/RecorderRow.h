#pragma once
// The sidebar's "Recorder" row with a live status: a spinner while the recorder starts or
// saves, the elapsed time while it records, else the dropped files' countdown or the call in
// progress. One accessible element whose value is "Recording" while recording. The sidebar
// gives its hover and selection background. Owns its small view model and child widgets;
// main thread.

#include "App/AppModel.h"
#include "Foundation/Countdowns.h"
#include "UI/ViewModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <optional>

class QBoxLayout;
class QLabel;

namespace pm {

class Clock;
class DroppedAudioFiles;
class MainWindowNavigation;

class RecorderRow : public QWidget {
    Q_OBJECT

public:
    struct Status {
        enum class Kind { none, spinner, elapsed, countdown, call };
        Kind kind = Kind::none;
        QDateTime date;  // elapsed: the start; countdown: its end
        QString text;    // call: its name
        bool operator==(const Status&) const = default;
    };

    struct Values {
        bool recording = false;
        bool selected = false;
        Status status;
        bool operator==(const Values&) const = default;
    };

    static Status status(const AppModel::RecorderState& state, const std::optional<QDateTime>& droppedStart,
                         const std::optional<DetectedMeeting>& meeting);
    // "0:03", "1:00:00": the whole seconds since the start, never below zero.
    static QString elapsed(const QDateTime& since, const QDateTime& now);
    // "Recording" while recording, else empty.
    static QString accessibleValue(bool recording);

    RecorderRow(AppModel& model, DroppedAudioFiles& dropped, MainWindowNavigation& navigation, Clock& clock,
                Countdowns::Start countdowns = {}, QWidget* parent = nullptr);

    const Values& values() const { return m_values.values(); }

private:
    QWidget* statusWidget(const Status& status);
    void showSelection(bool selected);

    Clock& m_clock;
    Countdowns::Start m_countdowns;
    QLabel* m_symbol = nullptr;
    QLabel* m_title = nullptr;
    ViewModel<Values> m_values;
};

} // namespace pm
