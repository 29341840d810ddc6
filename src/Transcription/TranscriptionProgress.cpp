#include "Transcription/TranscriptionProgress.h"

#include "Foundation/TranslationContext.h"

namespace pm {

namespace {

constexpr TranslationContext translated{"TranscriptionProgress"};

QString partsLabel(const char* text, int part, int of)
{
    return translated(text).arg(part).arg(of);
}

} // namespace

QString TranscriptionProgress::label() const
{
    const bool several = of >= 2;
    switch (kind) {
    case Kind::preparing:
        return translated(QT_TRANSLATE_NOOP("TranscriptionProgress", "Preparing the audio…"));
    case Kind::uploading:
        if (!several)
            return translated(QT_TRANSLATE_NOOP("TranscriptionProgress", "Uploading the audio…"));
        //: A transcription's progress: %1 = the part's number, %2 = how many parts
        return partsLabel(QT_TRANSLATE_NOOP("TranscriptionProgress", "Uploading part %1 of %2…"), part, of);
    case Kind::transcribing:
        if (!several)
            return translated(QT_TRANSLATE_NOOP("TranscriptionProgress", "Transcribing…"));
        //: A transcription's progress: %1 = the part's number, %2 = how many parts
        return partsLabel(QT_TRANSLATE_NOOP("TranscriptionProgress", "Transcribing part %1 of %2…"), part, of);
    case Kind::transcribingParts:
        if (!several)
            return translated(QT_TRANSLATE_NOOP("TranscriptionProgress", "Transcribing…"));
        if (part == 0) {
            //: A transcription's progress: %1 = how many parts
            return translated(QT_TRANSLATE_NOOP("TranscriptionProgress", "Transcribing %1 parts…")).arg(of);
        }
        //: A transcription's progress: %1 = the parts done, %2 = how many parts
        return partsLabel(QT_TRANSLATE_NOOP("TranscriptionProgress", "Transcribing: %1 of %2 parts done…"), part, of);
    case Kind::rateLimited:
        if (!several) {
            //: A transcription's progress: %1 = the provider's name ("Gemini")
            return translated(QT_TRANSLATE_NOOP("TranscriptionProgress", "%1's limit reached: waiting a minute…")).arg(provider);
        }
        //: A transcription's progress: %1 = the provider's name ("Gemini"), %2 = the part's number, %3 = how many parts
        return translated(QT_TRANSLATE_NOOP("TranscriptionProgress", "%1's limit reached: waiting a minute (part %2 of %3)…"))
            .arg(provider, QString::number(part), QString::number(of));
    case Kind::finishing:
        return translated(QT_TRANSLATE_NOOP("TranscriptionProgress", "Writing the transcript…"));
    }
    return {};
}

std::optional<double> TranscriptionProgress::fraction() const
{
    if (of <= 1)
        return std::nullopt;
    switch (kind) {
    case Kind::uploading:
        return (part - 1.0) / of;
    case Kind::transcribing:
    case Kind::rateLimited:
        return (part - 0.5) / of;
    case Kind::transcribingParts:
        return double(part) / of;
    case Kind::preparing:
    case Kind::finishing:
        break;
    }
    return std::nullopt;
}

} // namespace pm
