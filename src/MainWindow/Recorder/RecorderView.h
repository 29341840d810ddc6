#pragma once
// The main window's recorder pane: the recorder's state with its control (record, the running
// recording, the save, the saved or failed recording), the dropped files, the warnings, the
// audio sources, the notices that lead to a working transcription model or to the gateway
// account, and the Mini Recorder's toggle. Every value it shows is bound once to its view
// model; rows are made again only when the part they are made from changes. Owns its view
// model and the readiness of the default transcription model, refreshed as the pane shows,
// as a window of the application takes the focus, and as the account's state or the model
// setting changes. Main thread.

#include "App/TranscriptionReadiness.h"
#include "MainWindow/Recorder/RecorderViewModel.h"
#include "UI/RecorderOperations.h"
#include "UI/RecorderPanelServices.h"

#include <QWidget>

class QBoxLayout;

namespace pm {

class DroppedAudioFiles;
class MainWindowNavigation;
class ParleyminderAccountModel;

class RecorderView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 460;

    // The main window's objects the pane reaches; all outlive it.
    struct Objects {
        AppModel& model;
        MainWindowNavigation& navigation;
        DroppedAudioFiles& dropped;
        ParleyminderAccountModel& account;
    };

    RecorderView(Objects objects, RecorderOperations operations, RecorderPanelServices services,
                 QWidget* parent = nullptr);

    RecorderViewModel& viewModel() { return m_viewModel; }
    TranscriptionReadiness& readiness() { return m_readiness; }
    // Picks the Settings tab that fixes the readiness and opens Settings on it.
    void setUpModel() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Values = RecorderViewModel::Values;
    using Shape = RecorderViewModel::Shape;

    void refreshReadiness();
    template <typename Part, typename Make>
    void bindRow(QWidget* owner, QBoxLayout* layout, Part Values::*part, Make make);
    QWidget* header();
    QWidget* primary(const Shape& shape);
    QWidget* idle();
    QWidget* recording(const Shape& shape);
    QWidget* saving();
    QWidget* saved(const Shape& shape);
    QWidget* failed();
    QWidget* sources();
    QWidget* setUpNotice(const std::optional<RecorderViewModel::SetUpNotice>& notice);
    QWidget* panelToggle();

    Objects m_objects;
    RecorderOperations m_operations;
    RecorderPanelServices m_services;
    TranscriptionReadiness m_readiness;
    RecorderViewModel m_viewModel;
    QWidget* m_column = nullptr;
};

} // namespace pm
