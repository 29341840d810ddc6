#pragma once
// The Name Speakers sheet of one recording: a window-modal dialog with one row per speaker,
// Save and Cancel (or Close when there is nothing to name). It hands back, through onFinish,
// the revisions its save wrote or nothing; every way out stops the samples first. The model
// loads and saves off the main thread, the sheet showing its title and Cancel meanwhile, or
// that it is saving; Cancel stops the load. Only the rows in sight exist, each showing its
// own values. Owns its SpeakerNamingModel and its values. Main thread.

#include "Core/FileRevision.h"
#include "SpeakerNaming/SpeakerNamingModel.h"
#include "UI/SheetFooter.h"
#include "UI/ViewModel.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QPushButton;

namespace pm {

class LazyRowList;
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
        SpeakerNamingModel::ReadText readText;

        static Services standard();
    };

    enum class Content { loading, failed, unlabelled, speakers };

    // What the header, the content and the footer are made of: made again only when it changes.
    struct Parts {
        Content content = Content::loading;
        QString name;          // the transcript's, under the title
        QString instructions;  // with speakers only
        QString emptySymbol;   // failed or unlabelled
        QString emptyTitle;
        QString emptyDetail;
        std::optional<QString> notice;  // above the speakers' rows
        qsizetype speakers = 0;
        bool onlyClose = false;  // loaded with nothing to name
        bool operator==(const Parts&) const = default;
    };

    struct Values {
        Parts parts;
        bool canSave = false;
        bool canCancel = true;  // not while the names are written
        std::optional<SheetFooter::Status> status;  // saving, or the last failure, leading the buttons
        bool operator==(const Values&) const = default;
    };

    // Reads no speaker's row: those are the rows' own.
    static Values values(const SpeakerNamingModel& model);

    static constexpr QSize kMinimumSize{480, 400};
    static constexpr QSize kIdealSize{560, 520};

    SpeakerNamingView(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish, QWidget* parent = nullptr);
    SpeakerNamingView(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish, Services services,
                      QWidget* parent = nullptr);
    ~SpeakerNamingView() override;

    SpeakerNamingModel& model() { return *m_model; }
    const Values& shown() const { return m_values.values(); }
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
    // Makes the sheet's parts, or makes them again in place.
    void showParts(const Parts& parts);
    QWidget* makeHeader(const Parts& parts);
    QWidget* makeContent(const Parts& parts);
    SheetFooter* makeFooter(const Parts& parts);
    void saveNames();
    void finishSaved();

    SpeakerNamingModel* m_model;
    OnFinish m_onFinish;
    ViewModel<Values> m_values;
    QWidget* m_header = nullptr;
    QWidget* m_content = nullptr;
    SheetFooter* m_footer = nullptr;
    LazyRowList* m_list = nullptr;
};

} // namespace pm
