#pragma once
// How every view shows the app model. A view has a small view model: one plain struct holds
// every value the view shows (texts, enabled states, help texts, symbols), and one function
// computes it from the app model, the settings and the view's own small state. A change of
// any of those inputs asks for an update; the updates of one turn of the event loop are one.
// The update computes the struct again and, through bindings made once as each widget is
// made, sets only the widgets whose part changed. Rows that come and go are made from a part
// of their own (`Shape`, the notice, the warnings) and made again only when it changes. A
// view never picks the signals it rebuilds on, and an operation the model refuses says why
// instead of looking done.
// This is the Mini Recorder's: its header, the rows of the recorder's state, rename and
// discard with the reasons they are refused, the warnings. Owns its values and the recorder
// operations the rows run. Main thread.

#include "App/AppModel.h"
#include "App/AppWarning.h"
#include "UI/ControlState.h"
#include "UI/RecorderOperations.h"
#include "UI/ViewModel.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pm {

class RecorderPanelState;

class RecorderPanelViewModel {
    Q_DECLARE_TR_FUNCTIONS(RecorderPanelViewModel)

public:
    enum class Content { offer, notice, recording, saving, saved, failed };
    enum class Interaction { none, editingTitle, confirmingDiscard };

    struct Header {
        QString symbol;
        QColor tint;
        QString title;
        QString subtitle;
        QString hideHelp;
        bool operator==(const Header&) const = default;
    };

    // What the content is made of: its rows are made again only when this changes.
    struct Shape {
        Content content = Content::offer;
        QDateTime since;  // recording
        QString url;      // saved
        Interaction interaction = Interaction::none;
        bool operator==(const Shape&) const = default;
    };

    // The notice about recording others and the consent message under it.
    struct Consent {
        bool noticeAcknowledged = false;
        std::optional<QString> message;  // present while the setting shows it
        bool operator==(const Consent&) const = default;
    };

    struct Values {
        Header header;
        Shape shape;
        ControlState record;
        QString microphoneTitle;
        QString title;
        ControlState rename;
        ControlState commitRename;
        ControlState discard;
        ControlState confirmDiscard;
        Consent consent;
        bool keptTracks = false;
        QString failure;
        QList<AppWarning> warnings;
        bool operator==(const Values&) const = default;
    };

    RecorderPanelViewModel(AppModel& model, RecorderPanelState& panelState, RecorderOperations operations);

    // What the panel shows of the model, the settings, the panel state and the operations now.
    static Values compute(const AppModel& model, const RecorderPanelState& panelState,
                          const RecorderOperations& operations);
    static QString hideHelp(const AppModel::RecorderState& state);

    ViewModel<Values>& values() { return m_values; }
    const RecorderOperations& operations() const { return m_operations; }

    // Opens the title editor on the title the model offers (or none).
    void editTitle() const;
    // Renames the recording, `done` told how it ended; a rename the road would refuse throws
    // the reason instead.
    void rename(const QString& title, const RecorderOperations::RenameDone& done) const;
    // Discards the recording, unless a job started since the question was asked.
    void discard() const;
    // The notice before the first recording is closed: nothing starts.
    void cancelRecordingNotice() const;

private:
    AppModel& m_model;
    RecorderPanelState& m_panelState;
    RecorderOperations m_operations;
    ViewModel<Values> m_values;
};

} // namespace pm
