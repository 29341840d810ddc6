/*
 * Builds the failures an analysis can report and turns each into a translated sentence for the
 * user or a fixed case name. Each factory pairs a kind with the name its sentence needs, and only
 * cutBeforeAnswering() also supplies a limit, which localizedDescription() reads for that kind
 * alone.
 */
#include "Analysis/RecordingAnalysis.h"

#include <QCoreApplication>

namespace pm {

RecordingAnalysis::Failure::Failure(Kind kind, QString name, std::optional<AnswerLimit> limit)
    : m_kind(kind), m_name(std::move(name)), m_limit(limit)
{
}

RecordingAnalysis::Failure RecordingAnalysis::Failure::noTranscript(const QString& baseName)
{
    return {Kind::noTranscript, baseName, std::nullopt};
}

RecordingAnalysis::Failure RecordingAnalysis::Failure::emptyAnswer(const QString& modelName)
{
    return {Kind::emptyAnswer, modelName, std::nullopt};
}

RecordingAnalysis::Failure RecordingAnalysis::Failure::cutBeforeAnswering(const QString& modelName, AnswerLimit limit)
{
    return {Kind::cutBeforeAnswering, modelName, limit};
}

QString RecordingAnalysis::Failure::localizedDescription() const
{
    switch (m_kind) {
    case Kind::noTranscript:
        //: %1 = the recording's name
        return QCoreApplication::translate("RecordingAnalysis", "“%1” has no transcript to analyze yet.").arg(m_name);
    case Kind::emptyAnswer:
        //: %1 = the model's name
        return QCoreApplication::translate("RecordingAnalysis", "%1's answer was empty.").arg(m_name);
    // The limit is dereferenced without a check, which rests on cutBeforeAnswering() taking it by
    // value. One arg() call fills all three places at once, so a "%2" inside a model's name stays
    // as it is.
    case Kind::cutBeforeAnswering:
        //: %1 = the model's name, %2 = the limit it reached ("the longest answer"), %3 = what to do, without its period
        return QCoreApplication::translate("RecordingAnalysis", "%1 reached %2 while thinking, and wrote nothing. %3.")
            .arg(m_name, reached(*m_limit), remedy(*m_limit));
    }
    return {};
}

const char* RecordingAnalysis::Failure::caseName() const
{
    switch (m_kind) {
    case Kind::noTranscript: return "noTranscript";
    case Kind::emptyAnswer: return "emptyAnswer";
    case Kind::cutBeforeAnswering: return "cutBeforeAnswering";
    }
    // Each kind returns above; getting here would be undefined behaviour, so a new kind needs its
    // own case.
    Q_UNREACHABLE();
}

} // namespace pm
