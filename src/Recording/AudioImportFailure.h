#pragma once
// The errors of an import that the program diagnoses itself: a source it can't read, one
// without sound, and a conversion that failed. Owns the file's name and the reason.
// Thrown and caught on the importing thread.

#include "Foundation/AppErrorWithCases.h"

#include <QString>

namespace pm::AudioImport {

class Failure : public AppErrorWithCases {
public:
    enum class Kind { unreadable, noSound, conversion };

    // file: the source's last path component, extension included.
    static Failure unreadable(QString file, QString reason) { return {Kind::unreadable, std::move(file), std::move(reason)}; }
    static Failure noSound(QString file) { return {Kind::noSound, std::move(file), {}}; }
    static Failure conversion(QString file, QString reason) { return {Kind::conversion, std::move(file), std::move(reason)}; }

    Kind kind() const { return m_kind; }
    const QString& file() const { return m_file; }
    const QString& reason() const { return m_reason; }
    QString localizedDescription() const override;

private:
    Failure(Kind kind, QString file, QString reason)
        : m_kind(kind), m_file(std::move(file)), m_reason(std::move(reason)) {}

    const char* caseName() const override;

    Kind m_kind;
    QString m_file;
    QString m_reason;
};

} // namespace pm::AudioImport
