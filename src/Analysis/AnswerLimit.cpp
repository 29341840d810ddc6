/*
 * Gives each limit its stored word and its two localized texts: what the model reached and what
 * the user can change.
 */
#include "Analysis/AnswerLimit.h"

#include <QCoreApplication>

namespace pm {

// AnswerAuthor writes these words into files and reads them back, so they must stay as they are
// even if an enumerator is renamed.
QString rawValue(AnswerLimit limit)
{
    switch (limit) {
    case AnswerLimit::longestAnswer: return QStringLiteral("longestAnswer");
    case AnswerLimit::model: return QStringLiteral("model");
    case AnswerLimit::context: return QStringLiteral("context");
    }
    // Reached only by a value outside the enumerators. With no default case in the switch, a
    // compiler can warn when a new enumerator is not handled.
    return {};
}

QString reached(AnswerLimit limit)
{
    switch (limit) {
    case AnswerLimit::longestAnswer:
        //: Completes "<model> reached …"
        return QCoreApplication::translate("AnswerLimit", "the longest answer");
    case AnswerLimit::model:
        //: Completes "<model> reached …"
        return QCoreApplication::translate("AnswerLimit", "the most it writes in one answer");
    case AnswerLimit::context:
        //: Completes "<model> reached …"
        return QCoreApplication::translate("AnswerLimit", "the end of its context, the transcript taking the rest");
    }
    return {};
}

QString remedy(AnswerLimit limit)
{
    switch (limit) {
    case AnswerLimit::longestAnswer:
        return QCoreApplication::translate("AnswerLimit", "Raise Longest answer in Settings → Prompts, or choose a lower effort");
    case AnswerLimit::model:
        return QCoreApplication::translate("AnswerLimit", "Choose a lower effort, or a model that writes longer answers, in Settings → Prompts");
    case AnswerLimit::context:
        return QCoreApplication::translate("AnswerLimit", "Choose a lower effort, or a model that takes more, in Settings → Prompts");
    }
    return {};
}

// The list is kept by hand: a new enumerator compiles without being added here, and would then be
// absent from whatever goes through the cases.
template <>
QList<AnswerLimit> allCases<AnswerLimit>()
{
    return {AnswerLimit::longestAnswer, AnswerLimit::model, AnswerLimit::context};
}

} // namespace pm
