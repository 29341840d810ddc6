/*
 * Joins the runs in order; an empty paragraph still gives its line feed.
 */
#include "Foundation/RichText.h"

namespace pm {

QString RichText::plainText() const
{
    QString text;
    for (const Paragraph& paragraph : paragraphs) {
        for (const Run& run : paragraph.runs)
            text += run.text;
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace pm
