#pragma once
// The texts of code that isn't a QObject, translated in one fixed context: a constant names
// the context once and each text goes through it, as QObject::tr() does for a class. Holds
// only the context's name; any thread (QCoreApplication::translate may be called from any).

#include <QString>

namespace pm {

class TranslationContext {
public:
    explicit constexpr TranslationContext(const char* context)
        : m_context(context)
    {
    }

    QString operator()(const char* text) const;

private:
    const char* m_context;
};

} // namespace pm
