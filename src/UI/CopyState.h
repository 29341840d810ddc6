#pragma once
// What a copy button shows: copied from a copy until 1.5 s after the latest one. Owns the
// pending reset; only the latest copy's reset may end the copied state. Main thread.

#include "Foundation/Countdowns.h"

#include <QObject>

namespace pm {

class Pasteboard;

class CopyState : public QObject {
    Q_OBJECT

public:
    static constexpr double kCopiedSeconds = 1.5;

    // Empty countdowns: timers owned by the state.
    explicit CopyState(Pasteboard& pasteboard, Countdowns::Start countdowns = {}, QObject* parent = nullptr);
    ~CopyState() override;

    bool copied() const { return m_copied; }
    void copy(const QString& text);

Q_SIGNALS:
    void copiedChanged(bool copied);

private:
    void setCopied(bool copied);

    Pasteboard& m_pasteboard;
    Countdowns::Start m_countdowns;
    Countdowns::Cancel m_reset;
    bool m_copied = false;
};

} // namespace pm
