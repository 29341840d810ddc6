/*
 * Gives the quoted name for log lines: “Weekly” for a path ending in Weekly.m4a.
 */
#include "App/JobTask.h"

#include "Foundation/FilePaths.h"
#include "Foundation/QuotedText.h"

namespace pm {

QString JobTask::quoted(const QString& recording)
{
    return QuotedText::curly(FilePaths::nameWithoutExtension(recording));
}

} // namespace pm
