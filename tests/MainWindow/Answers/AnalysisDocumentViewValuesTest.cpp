/*
 * Checks AnalysisDocumentView::values, which turns an answer's name, the stored prompts and what
 * has been read so far into everything the view shows. It is called without a view, a file or an
 * event loop, so each state, from not read yet to unreadable, is just a row of inputs with the
 * full set of values expected. The PrintTo overload makes a failed comparison print those values
 * field by field.
 */
#include "MainWindow/Answers/AnalysisDocumentView.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace pm {

// Found by argument-dependent lookup.
static void PrintTo(const AnalysisDocumentViewValues& values, std::ostream* out)
{
    *out << "{" << values.byline.toStdString() << " | " << values.bylineHelp.toStdString() << " | "
         << values.asksAgain << " " << values.askAgainHelp.toStdString() << " | " << values.canCopy << " | "
         << values.cutShortWarning.value_or("-").toStdString() << " | " << values.unreadable << " "
         << values.errorTitle.toStdString() << " " << values.errorText.toStdString() << " | "
         << values.answer.value_or("-").toStdString() << "}";
}

} // namespace pm

TEST(AnalysisDocumentViewValues, ShowWhoWroteTheAnswerWhatCanBeDoneWithItAndWhyItCantBeRead)
{
    using Values = AnalysisDocumentViewValues;
    const AnalysisPrompt summary{QUuid::createUuid(), "Summary", "Summarize.", std::nullopt, std::nullopt};
    const QList<AnalysisPrompt> prompts{summary};
    const AnswerAuthor scribe{"Scribe", "scribe-2", std::nullopt};
    const AnswerAuthor cut{"Scribe", "scribe-2", AnswerLimit::context};
    const QString askAgain = QStringLiteral("Run “Summary” again on the transcript: this version goes to the Trash. "
                                            "The menu asks another model, for that answer alone.");
    const QString unreadable = QStringLiteral("The file isn't UTF-8.");

    // The base for the other expectations: cutShort, broken and free start as copies of it and
    // change only what their case changes. It has to be complete before the first copy is taken.
    Values written;
    written.byline = "Written by Scribe";
    written.bylineHelp = "Model: scribe-2";
    written.asksAgain = true;
    written.askAgainHelp = askAgain;
    written.canCopy = true;
    written.answer = "# Summary\n";
    Values cutShort = written;
    cutShort.cutShortWarning = "This answer was cut short: Scribe reached the end of its context, the transcript "
                               "taking the rest. Choose a lower effort, or a model that takes more, in Settings → "
                               "Prompts, then Ask Again.";
    // Built from scratch, since nothing is known yet: the general byline, no copying, but asking
    // again is already possible because it depends on the name alone. The answer is an empty text,
    // unlike the unreadable case, which has none at all.
    Values loading;
    loading.byline = "Written by a model";
    loading.asksAgain = true;
    loading.askAgainHelp = askAgain;
    loading.answer = "";
    // Keeps the byline of `written`: the author is still shown when the text can't be read.
    Values broken = written;
    broken.canCopy = false;
    broken.unreadable = true;
    broken.errorTitle = "Can't Read Summary";
    broken.errorText = unreadable;
    broken.answer = std::nullopt;
    // "Answer" matches no stored prompt, so there is nothing to run again, and the help goes with
    // the button. The text can still be copied.
    Values free = written;
    free.asksAgain = false;
    free.askAgainHelp.clear();

    const struct {
        const char* name;
        QString answerName;
        std::optional<QString> text;
        std::optional<QString> error;
        std::optional<AnswerAuthor> author;
        Values shown;
    } cases[] = {
        {"written", "Summary", "# Summary\n", std::nullopt, scribe, written},
        {"cut short", "Summary", "# Summary\n", std::nullopt, cut, cutShort},
        {"not read yet", "Summary", std::nullopt, std::nullopt, std::nullopt, loading},
        {"unreadable", "Summary", std::nullopt, unreadable, scribe, broken},
        {"a free question's", "Answer", "# Summary\n", std::nullopt, scribe, free},
    };
    for (const auto& c : cases) {
        // With no modification date the byline is the author part alone, which keeps date formats
        // out of the expected values.
        const RecordingLibrary::Analysis analysis{c.answerName, "/recordings/Call - " + c.answerName + ".md",
                                                  std::nullopt};
        EXPECT_EQ(AnalysisDocumentView::values(analysis, prompts, c.text, c.error, c.author), c.shown) << c.name;
    }
}
