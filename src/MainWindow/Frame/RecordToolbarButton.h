#pragma once
// The main window toolbar's Record button: starts a recording, or stops the one in progress,
// following the app model's recorder state and whether a call is in progress. Owns its view
// model; the app model is the application's. Main thread.

#include "App/AppModel.h"
#include "UI/ViewModel.h"

#include <QString>
#include <QToolButton>

namespace pm {

class RecordToolbarButton : public QToolButton {
    Q_OBJECT

public:
    static constexpr int kSymbolSize = 16;

    // What the button shows and does.
    struct Look {
        QString title;
        QString symbol;
        QString help;
        bool enabled = true;
        bool stops = false;   // the click stops the recording, else it starts one
        bool prominent = false;
        bool operator==(const Look&) const = default;
    };

    static Look look(const AppModel::RecorderState& state, bool meetingActive);

    explicit RecordToolbarButton(AppModel& model, QWidget* parent = nullptr);

    const Look& shown() const { return m_viewModel.values(); }

private:
    void apply(const Look& look);
    void clicked();

    AppModel& m_model;
    ViewModel<Look> m_viewModel;
};

} // namespace pm
