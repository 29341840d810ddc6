#pragma once
// The general pasteboard: the application's clipboard, whose contents a copy replaces
// entirely. Under the offscreen platform the clipboard lives in the process's memory, so the
// checks read back exactly what was put there. Main thread.

#include <QString>
#include <QStringList>

namespace pm {

class Pasteboard {
public:
    static Pasteboard& general();

    // Replaces everything on the pasteboard with the text as text/plain alone.
    void setString(const QString& text);
    QString string() const;
    // The MIME types it holds now.
    QStringList types() const;
};

} // namespace pm
