#pragma once
// Everything inside the Mini Recorder: a header naming the recorder's state with the
// send-behind and hide buttons, the rows of the current state (the offer to record, the
// running recording, saving, the saved recording with its transcription, the failure), then
// the warnings. Renames and discards go through the panel state. Rows are made afresh when
// the model, the settings or the panel state change. Main thread.

#include "App/AppModel.h"
#include "UI/ContentSlot.h"
#include "UI/RecorderOperations.h"
#include "UI/RecorderPanelServices.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace pm {

class PanelHeaderButton;
class RecorderPanelState;

class RecorderPanelView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 320;
    static constexpr int kPadding = 16;

    RecorderPanelView(AppModel& model, RecorderPanelState& panelState, RecorderOperations operations,
                      RecorderPanelServices services, std::function<void()> sendBehind, QWidget* parent = nullptr);

    // The size the content wants at the panel's width.
    QSize wantedSize() const;
    // The hide button's help for the state.
    static QString hideHelp(const AppModel::RecorderState& state);

Q_SIGNALS:
    // The wanted size may have changed.
    void sizeChanged();

protected:
    bool event(QEvent* event) override;

private:
    void stateChanged();
    void showHeader();
    void rebuild();
    void showWarnings();
    QWidget* content();
    QWidget* idle();
    QWidget* recording(const QDateTime& since);
    QWidget* saving();
    QWidget* saved(const QString& file);
    QWidget* failed(const QString& message);
    QWidget* titleRow(const QString& title, QWidget* parent);
    QWidget* discardRow(const QString& question, QWidget* parent);
    QWidget* noticeOrConsent(QWidget* parent);
    void settle(QWidget* content);

    AppModel& m_model;
    RecorderPanelState& m_panelState;
    RecorderOperations m_operations;
    RecorderPanelServices m_services;
    QLabel* m_symbol = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    PanelHeaderButton* m_hide = nullptr;
    std::optional<ContentSlot> m_content;
    std::optional<ContentSlot> m_warnings;
};

} // namespace pm
