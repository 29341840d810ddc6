#pragma once
// The Name Speakers sheet of one recording: a window-modal dialog with one row per speaker,
// Save and Cancel (or Close when there is nothing to name). It hands back, through onFinish,
// the revisions its save wrote or nothing; every way out stops the samples first. The model
// loads off the main thread, the sheet showing its title and Cancel meanwhile; only the rows
// in sight exist. Owns its SpeakerNamingModel. Main thread.

#include "Core/FileRevision.h"
#include "SpeakerNaming/SpeakerNamingModel.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QPushButton;

namespace pm {

class LazyRowList;
class NotificationCenter;
class SheetFooter;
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
    // The speakers' rows that exist: those in sight, and one holding the focus.
    QList<SpeakerNamingRow*> rows() const;
    // Scrolls to the speaker's row, making it.
    void scrollToSpeaker(qsizetype index);
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    QPushButton* closeButton() const;

    void reject() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The sheet's parts for the model as it is, loaded or not.
    void showParts();
    QWidget* makeHeader();
    QWidget* makeContent();
    SheetFooter* makeFooter();
    void saveNames();
    void refresh();
    void showMessage();

    SpeakerNamingModel* m_model;
    OnFinish m_onFinish;
    QWidget* m_header = nullptr;
    QWidget* m_content = nullptr;
    SheetFooter* m_footer = nullptr;
    LazyRowList* m_list = nullptr;
    bool m_hasNotice = false;
    bool m_refreshQueued = false;
};

} // namespace pm
