#pragma once
// Everything inside the Mini Recorder: a header naming the recorder's state with the
// send-behind and hide buttons, the rows of the current state (the offer to record, the
// running recording, saving, the saved recording with its transcription, the failure), then
// the warnings. Every value it shows is bound once to its view model; rows are made again
// only when the part they are made from changes. Renames and discards go through the panel
// state. Owns its view model. Main thread.

#include "UI/RecorderOperations.h"
#include "UI/RecorderPanelServices.h"
#include "UI/RecorderPanelViewModel.h"

#include <QWidget>
#include <functional>

class QBoxLayout;

namespace pm {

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
    RecorderPanelViewModel& viewModel() { return m_viewModel; }

Q_SIGNALS:
    // The wanted size may have changed.
    void sizeChanged();

protected:
    bool event(QEvent* event) override;

private:
    using Values = RecorderPanelViewModel::Values;
    using Shape = RecorderPanelViewModel::Shape;

    void makeHeader(QBoxLayout* layout, std::function<void()> sendBehind);
    // Puts in `layout` a row made by `make` from the part, made again whenever the part
    // changes, for as long as `owner` lives.
    template <typename Part, typename Make>
    void bindRow(QWidget* owner, QBoxLayout* layout, Part Values::*part, Make make);
    QWidget* content(const Shape& shape);
    QWidget* offer();
    QWidget* notice(const RecorderPanelViewModel::Consent& consent);
    QWidget* recording(const Shape& shape);
    QWidget* saving();
    QWidget* saved(const Shape& shape);
    QWidget* failed();
    QWidget* titleRow(const Shape& shape, QWidget* parent);
    QWidget* discardRow(const Shape& shape, const QString& question, QWidget* parent);
    QWidget* noticeOrConsent(const RecorderPanelViewModel::Consent& consent, QWidget* parent);
    void settle(QWidget* content);

    AppModel& m_model;
    RecorderPanelState& m_panelState;
    RecorderPanelServices m_services;
    RecorderPanelViewModel m_viewModel;
};

} // namespace pm
