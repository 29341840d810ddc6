#pragma once
// The Name Speakers sheet of one recording: a window-modal dialog with one row per speaker,
// Save and Cancel (or Close when there is nothing to name). It hands back, through onFinish,
// the revisions its save wrote or nothing; every way out stops the samples first.
// Owns its SpeakerNamingModel. Main thread.

#include "Core/FileRevision.h"
#include "SpeakerNaming/SpeakerNamingModel.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace pm {

class NotificationCenter;
class SpeakerNamingRow;

class SpeakerNamingView : public QDialog {
    Q_OBJECT

public:
    using OnFinish = std::function<void(const std::optional<QList<FileRevision>>& revisions)>;

    // What the model is made with: the standard defaults, centre and log unless a check gives others.
    struct Services {
        RecentSpeakerNames recentNames;
        NotificationCenter* notificationCenter;
        ActivityLogFunction recordActivity;
        SpeakerNamingModel::Playback playback;

        static Services standard();
    };

    static constexpr QSize kMinimumSize{480, 400};
    static constexpr QSize kIdealSize{560, 520};

    SpeakerNamingView(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish, QWidget* parent = nullptr);
    SpeakerNamingView(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish, Services services,
                      QWidget* parent = nullptr);
    ~SpeakerNamingView() override;

    SpeakerNamingModel& model() { return *m_model; }
    const QList<SpeakerNamingRow*>& rows() const { return m_rows; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* closeButton() const { return m_close; }
    // The footer's failure line; none while the model has no message.
    QWidget* messageLine() const { return m_messageLine; }

    void reject() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeContent();
    QWidget* makeFooter();
    void saveNames();
    void refresh();
    void showMessage();

    SpeakerNamingModel* m_model;
    OnFinish m_onFinish;
    QList<SpeakerNamingRow*> m_rows;
    QVBoxLayout* m_footerMessage = nullptr;
    QWidget* m_messageLine = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
    bool m_refreshQueued = false;
};

} // namespace pm
