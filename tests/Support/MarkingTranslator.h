#pragma once
// A translation that marks every text of one context (‹text›), as a real one would change it:
// shows which texts go through the translator, and in which context.
// Header-only; install it from the test's main thread.

#include <QString>
#include <QTranslator>

namespace pm::test {

class MarkingTranslator : public QTranslator {
public:
    explicit MarkingTranslator(const char* context) : m_context(context) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, m_context) != 0)
            return {};
        return QStringLiteral("\u2039") + QString::fromUtf8(sourceText) + QStringLiteral("\u203A");
    }

private:
    const char* m_context;
};

} // namespace pm::test
