/*
 * Drops white space and closing marks from the end in any mix, then tests one character; text with
 * nothing left gives false.
 */
#include "Transcription/SentenceMarks.h"

#include "Foundation/Trimming.h"

namespace pm::SentenceMarks {

bool endsSentence(QStringView text, QStringView ends)
{
    while (!text.isEmpty() && (Trimming::isWhiteSpace(text.back()) || kClosing.contains(text.back())))
        text.chop(1);
    return !text.isEmpty() && ends.contains(text.back());
}

} // namespace pm::SentenceMarks
