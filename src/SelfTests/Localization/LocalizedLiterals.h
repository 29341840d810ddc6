#pragma once
// Finds, in the text of one C++ source file, the string literals the program shows: the text
// handed to tr(), QCoreApplication::translate(), QT_TR_NOOP() or QT_TRANSLATE_NOOP(), and a
// literal handed straight to a widget's text setter or constructor, which bypasses
// translation. The source is read, never compiled. Stateless; any thread.

#include <QList>
#include <QString>

namespace pm::LocalizedLiterals {

struct Literal {
    int line = 0;       // of the opening, from 1
    QString raw;        // between the quotes as written; adjacent literals joined
    QString shape;      // the value, escapes resolved, each placeholder as U+0000
    bool isTranslated;  // handed to a translation function, not straight to a widget

    // Whether the value holds a letter: only such a literal can need a translation.
    bool hasLetter() const;
};

// In the order of the text. A backslash at a line's end joins the lines first, as a compiler
// joins them; lines are still counted in the text as written. An opening on a line that starts
// with "//", a raw string and a literal that never closes give nothing.
QList<Literal> find(const QString& source);

} // namespace pm::LocalizedLiterals
