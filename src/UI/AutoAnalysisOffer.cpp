/*
 * Lays out the offer as a symbol beside the question and its caption, with the two buttons in a
 * row beneath. It keeps none of its arguments: texts go into labels and the callbacks move into
 * the buttons, so taking the offer away after a press is left to whoever supplied them.
 */
#include "UI/AutoAnalysisOffer.h"

#include "UI/CaptionText.h"
#include "UI/PanelButtons.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pm {

AutoAnalysisOffer::AutoAnalysisOffer(const QString& promptName, const QString& modelName, const QString& sendingNote,
                                     std::function<void()> turnOn, std::function<void()> notNow, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QHBoxLayout;
    label->setSpacing(6);
    // Aligned to the top, the symbol stays beside the first line when the question wraps.
    label->addWidget(Symbol::label("sparkles"_symbol, SystemColors::purple(), 13, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* ask = new QLabel(question(promptName, modelName), this);
    ask->setWordWrap(true);
    texts->addWidget(ask);
    auto* note = new QLabel(sendingNote, this);
    note->setWordWrap(true);
    CaptionText::style(note);
    texts->addWidget(note);
    label->addLayout(texts, 1);
    layout->addLayout(label);
    layout->addLayout(PanelButtons::trailingRow(
        {PanelButtons::button(tr("Not Now"),
                              tr("Don't analyze transcripts automatically; Settings → Prompts turns it on later"),
                              std::move(notNow), this),
         PanelButtons::button(tr("Turn On"), tr("Analyze this transcript now, and each new one once it's ready"),
                              std::move(turnOn), this)}));
}

// "Haiku" and "Summary" give "Have Haiku write the summary after each transcription?". Both places
// are filled in one pass, so a "%2" inside a model's name would stay as it is.
QString AutoAnalysisOffer::question(const QString& promptName, const QString& modelName)
{
    //: %1 a model's name, %2 a prompt's name in lower case
    return tr("Have %1 write the %2 after each transcription?").arg(modelName, promptName.toLower());
}

} // namespace pm
