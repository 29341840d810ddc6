/*
 * Writes the text to the pasteboard, raises the copied flag and starts a countdown that lowers it
 * again. The cancel function stays in m_reset even after its countdown has run, so it must bear
 * being called then.
 */
#include "UI/CopyState.h"

#include "UI/Pasteboard.h"

#include <QPointer>

namespace pm {

CopyState::CopyState(Pasteboard& pasteboard, Countdowns::Start countdowns, QObject* parent)
    : QObject(parent)
    , m_pasteboard(pasteboard)
    , m_countdowns(countdowns ? std::move(countdowns) : Countdowns::timers(this))
{
}

CopyState::~CopyState()
{
    // Countdowns that others own would otherwise run into a state that is gone.
    if (m_reset)
        m_reset();
}

void CopyState::copy(const QString& text)
{
    PasteboardItem item;
    item.setData(Pasteboard::kPlainText, text.toUtf8());
    m_pasteboard.write(item);
    setCopied(true);
    // Copies at 0 s and 1 s end the copied state at 2.5 s; the first countdown would otherwise end
    // it at 1.5 s.
    if (m_reset)
        m_reset();
    QPointer<CopyState> self(this);
    m_reset = m_countdowns(kCopiedSeconds, [self] {
        if (self)
            self->setCopied(false);
    });
}

void CopyState::setCopied(bool copied)
{
    // A second copy within the countdown emits no signal.
    if (m_copied == copied)
        return;
    m_copied = copied;
    Q_EMIT copiedChanged(copied);
}

} // namespace pm
