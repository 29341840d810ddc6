#pragma once
// Recording commands that only note their calls, one line each ("transcribe <file> <model>",
// "default" for none), in a list the check may share with its other fakes. Main thread.

#include "App/RecordingCommands.h"

#include <QStringList>

namespace pm::test {

class FakeRecordingCommands : public RecordingCommands {
public:
    explicit FakeRecordingCommands(QStringList& noted)
        : m_noted(noted)
    {
    }

    void transcribe(const QString& audioURL, const std::optional<ModelChoice>& model) override
    {
        m_noted.append("transcribe " + audioURL + " " + nameOf(model));
    }
    void cancelTranscription(const QString& audioURL) override { m_noted.append("cancelTranscription " + audioURL); }
    void analyze(const QString& audioURL, const AnalysisPrompt& prompt, const std::optional<ModelChoice>& model) override
    {
        m_noted.append("analyze " + audioURL + " " + prompt.name + " " + nameOf(model));
    }
    void cancelAnalysis(const QString& audioURL, const QUuid& promptID) override
    {
        m_noted.append("cancelAnalysis " + audioURL + " " + promptID.toString(QUuid::WithoutBraces));
    }
    void turnOnAutoAnalysis(const QString& analyzing) override { m_noted.append("turnOnAutoAnalysis " + analyzing); }
    void declineAutoAnalysis() override { m_noted.append("declineAutoAnalysis"); }

private:
    static QString nameOf(const std::optional<ModelChoice>& model)
    {
        return model ? model->model : QStringLiteral("default");
    }

    QStringList& m_noted;
};

} // namespace pm::test
