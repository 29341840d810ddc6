/*
 * Words a zero-data-retention refusal for the user. Four texts cover transcription or any other
 * use, each with or without a model to suggest; being whole sentences, each can be translated as a
 * unit. The literal is also the lookup key for its translation, so changing a word leaves existing
 * translations unmatched.
 */
#include "Models/ZeroRetentionRefusal.h"

#include <QCoreApplication>

namespace pm {

// An empty suggestion is valid and selects the texts without %2.
ZeroRetentionRefusal::ZeroRetentionRefusal(QString model, Capability capability, std::optional<ModelInfo> suggestion)
    : m_model(std::move(model))
    , m_capability(capability)
    , m_suggestion(std::move(suggestion))
{
}

QString ZeroRetentionRefusal::localizedDescription() const
{
    // These name OpenRouter whatever the route: the privacy setting is OpenRouter's.
    if (m_capability == Capability::transcription) {
        // Both values go into one arg() call: chained calls would also search the model name
        // already inserted, so a name containing "%2" would be altered.
        if (m_suggestion) {
            //: %1 = the refused model, %2 = a model that keeps no data
            return QCoreApplication::translate(
                       "ZeroRetentionRefusal",
                       "OpenRouter refused to transcribe with %1: your OpenRouter privacy settings allow only "
                       "providers "
                       "that keep no data (zero data retention), and none of its providers does. Choose a model marked "
                       "Zero retention in Settings → Transcription, such as %2, or change the setting in Privacy on "
                       "OpenRouter.")
                .arg(m_model, m_suggestion->name);
        }
        //: %1 = the refused model
        return QCoreApplication::translate(
                   "ZeroRetentionRefusal",
                   "OpenRouter refused to transcribe with %1: your OpenRouter privacy settings allow only providers "
                   "that keep no data (zero data retention), and none of its providers does. Choose a model marked "
                   "Zero retention in Settings → Transcription, or change the setting in Privacy on OpenRouter.")
            .arg(m_model);
    }
    // Reached for every capability but transcription, so a new one gets the text pointing to
    // Settings → Prompts unless it is given a branch of its own.
    if (m_suggestion) {
        //: %1 = the refused model, %2 = a model that keeps no data
        return QCoreApplication::translate(
                   "ZeroRetentionRefusal",
                   "OpenRouter refused the request to %1: your OpenRouter privacy settings allow only providers that "
                   "keep no data (zero data retention), and none of its providers does. Choose a model marked Zero "
                   "retention for this prompt in Settings → Prompts, such as %2, or change the setting in Privacy on "
                   "OpenRouter.")
            .arg(m_model, m_suggestion->name);
    }
    //: %1 = the refused model
    return QCoreApplication::translate(
               "ZeroRetentionRefusal",
               "OpenRouter refused the request to %1: your OpenRouter privacy settings allow only providers that keep "
               "no data (zero data retention), and none of its providers does. Choose a model marked Zero retention "
               "for this prompt in Settings → Prompts, or change the setting in Privacy on OpenRouter.")
        .arg(m_model);
}

} // namespace pm
