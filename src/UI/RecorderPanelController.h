#pragma once
// The one Mini Recorder of the application: makes the panel on its first show and keeps it,
// places it (remembered under "RecorderPanel"), fits it to its content with the top-left kept,
// floats it, sends it behind, orders it out, and tells whether it is shown in the PanelStatus
// it is given. Owns the panel and the panel state. Main thread.

#include "UI/RecorderOperations.h"
#include "UI/RecorderPanelServices.h"

#include <QObject>
#include <memory>

namespace pm {

class AppModel;
class FloatingPanel;
class PanelStatus;
class RecorderPanelState;
class RecorderPanelView;
class UserDefaults;

class RecorderPanelController : public QObject {
    Q_OBJECT

public:
    // The frame is remembered in `defaults`.
    // It alone writes `status`, which outlives it.
    RecorderPanelController(AppModel& model, PanelStatus& status, RecorderOperations operations,
                            RecorderPanelServices services, UserDefaults& defaults, QObject* parent = nullptr);
    ~RecorderPanelController() override;

    // Makes the panel on first use, fits it, floats it and brings it to the front without
    // taking the focus.
    void show();
    // Behind the other windows, still visible; the model counts it as hidden.
    void sendBehind();
    void orderOut();

    // None before the first show.
    FloatingPanel* panel() const { return m_panel.get(); }
    RecorderPanelView* view() const { return m_view; }
    RecorderPanelState& panelState() { return *m_panelState; }

private:
    void makePanel();
    void place();
    void fitToContent();
    void escape();
    void clickWhileBehind();
    void remember();

    AppModel& m_model;
    PanelStatus& m_status;
    RecorderOperations m_operations;
    RecorderPanelServices m_services;
    UserDefaults& m_defaults;
    std::unique_ptr<RecorderPanelState> m_panelState;
    std::unique_ptr<FloatingPanel> m_panel;
    RecorderPanelView* m_view = nullptr;
    bool m_placed = false;
};

} // namespace pm
