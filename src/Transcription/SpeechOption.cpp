#include "Transcription/SpeechOption.h"

#include <QCoreApplication>
#include <QStringList>

namespace pm {

QString rawValue(SpeechOption option)
{
    switch (option) {
    case SpeechOption::diarize: return QStringLiteral("diarize");
    case SpeechOption::verboseJSON: return QStringLiteral("verbose_json");
    case SpeechOption::wordTimestamps: return QStringLiteral("word_timestamps");
    case SpeechOption::keyterms: return QStringLiteral("keyterms");
    case SpeechOption::language: return QStringLiteral("language");
    case SpeechOption::m4a: return QStringLiteral("m4a");
    case SpeechOption::flac: return QStringLiteral("flac");
    }
    return {};
}

// Each name completes a sentence such as "Whisper refused speakers".
QString name(SpeechOption option)
{
    switch (option) {
    case SpeechOption::diarize:
        //: A refused request option, after a model's name and "refused": telling speakers apart
        return QCoreApplication::translate("SpeechOption", "speakers");
    case SpeechOption::verboseJSON:
        //: A refused request option, after a model's name and "refused": the detailed answer format
        return QCoreApplication::translate("SpeechOption", "timestamps and speakers");
    case SpeechOption::wordTimestamps:
        //: A refused request option, after a model's name and "refused"
        return QCoreApplication::translate("SpeechOption", "word timestamps");
    case SpeechOption::keyterms:
        //: A refused request option, after a model's name and "refused": the user's key terms
        return QCoreApplication::translate("SpeechOption", "the vocabulary");
    case SpeechOption::language:
        //: A refused request option, after a model's name and "refused"
        return QCoreApplication::translate("SpeechOption", "the language");
    case SpeechOption::m4a:
        //: A refused request option, after a model's name and "refused": an audio format
        return QCoreApplication::translate("SpeechOption", "M4A audio");
    case SpeechOption::flac:
        //: A refused request option, after a model's name and "refused": an audio format
        return QCoreApplication::translate("SpeechOption", "FLAC audio");
    }
    return {};
}

template <>
QList<SpeechOption> allCases<SpeechOption>()
{
    return {SpeechOption::diarize, SpeechOption::verboseJSON, SpeechOption::wordTimestamps, SpeechOption::keyterms,
            SpeechOption::language, SpeechOption::m4a, SpeechOption::flac};
}

namespace SpeechOptions {

QString names(const QSet<SpeechOption>& options)
{
    QStringList listed;
    for (const SpeechOption option : allCases<SpeechOption>()) {
        if (options.contains(option))
            listed.append(name(option));
    }
    if (listed.size() < 2)
        return listed.value(0);
    const QString last = listed.takeLast();
    //: A list of refused request options: %1 = all but the last, joined with commas, %2 = the last
    return QCoreApplication::translate("SpeechOption", "%1 and %2").arg(listed.join(QStringLiteral(", ")), last);
}

} // namespace SpeechOptions

} // namespace pm
