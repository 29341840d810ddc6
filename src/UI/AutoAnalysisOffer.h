#pragma once
// The offer to answer the automatic prompt on every transcript: the question naming the model
// and the prompt, where each transcript goes, and Not Now / Turn On. Main thread.

#include <QWidget>
#include <functional>

namespace pm {

class AutoAnalysisOffer : public QWidget {
    Q_OBJECT

public:
    // `modelName` names the answering model; `sendingNote` says where transcripts go.
    AutoAnalysisOffer(const QString& promptName, const QString& modelName, const QString& sendingNote,
                      std::function<void()> turnOn, std::function<void()> notNow, QWidget* parent = nullptr);

    static QString question(const QString& promptName, const QString& modelName);
};

} // namespace pm
