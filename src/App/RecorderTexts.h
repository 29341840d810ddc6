#pragma once
// The recorder's texts and symbols (the tray's status and symbol, the header shared by the Mini
// Recorder and the recorder pane): functions of the app model's published state, given here as
// plain values. Owns nothing; main thread (it reads the palette).

#include "App/AppModel.h"

#include <QColor>
#include <QCoreApplication>

namespace pm {

class RecorderTexts {
    Q_DECLARE_TR_FUNCTIONS(AppModel)

public:
    AppModel::RecorderState state;
    std::optional<DetectedMeeting> meeting;
    bool keptTracks = false;
    bool transcribing = false;  // a transcription runs
    QString outputFolder;

    QString statusText() const;
    QString menuBarSymbol() const;
    QString symbol() const;
    QColor tint() const;
    QString title() const;
    QString subtitle() const;

private:
    static QString recordOffer(const DetectedMeeting& call);
};

} // namespace pm
