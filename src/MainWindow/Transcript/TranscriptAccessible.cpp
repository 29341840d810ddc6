/*
 * Supplies Qt's accessibility factory with an interface for the transcript view and sends the
 * notices when its caret moves. The text's interface adds one virtual child, the focused time
 * link, after the view's real children; it is made on demand and replaced when the focus goes to
 * another link. A caret notice runs from caretMoved through the view's interface to tell, which
 * serves the listener and then Qt. Call install before the view's interface is first asked for,
 * since caretMoved does nothing when the view has an interface of another kind.
 */
#include "MainWindow/Transcript/TranscriptAccessible.h"

#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "UI/LongTextAccessible.h"

#include <QAccessible>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace pm::TranscriptAccessible {

namespace {

using Range = RecordingTranscriptView::Range;

// A function-local static, so it exists from its first use, whichever function here is called
// first. An empty function means nobody listens.
std::function<void(QAccessibleEvent&)>& listener()
{
    static std::function<void(QAccessibleEvent&)> listening;
    return listening;
}

void tell(QAccessibleEvent& event)
{
    if (listener())
        listener()(event);
    QAccessible::updateAccessibility(&event);
}

// An empty rectangle becomes a null one, so a range that isn't drawn doesn't get a position on
// screen.
QRect onScreen(RecordingTranscriptView& view, const QRect& rect)
{
    return rect.isEmpty() ? QRect() : QRect(view.viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// The time link that has the focus, for as long as it has it: pressing it plays from its time.
class TranscriptLink : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleHyperlinkInterface {
public:
    // The parent is a plain pointer: the text's interface owns this link through its id and
    // deletes it in its own destructor, so the parent outlives it. The view is a QPointer, because
    // it can go first.
    TranscriptLink(RecordingTranscriptView* view, QAccessibleInterface* parent, Range range)
        : m_view(view)
        , m_parent(parent)
        , m_range(range)
    {
    }

    // Valid only while this very range has the focus. A client that still holds the interface
    // after the focus has moved on sees it as invalid, and pressing it does nothing.
    bool isValid() const override { return m_view && m_view->focusedLink() == m_range; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_parent->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_parent; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!m_view)
            return {};
        if (kind == QAccessible::Name)
            return m_view->text(m_range.location, m_range.location + m_range.length);
        if (kind == QAccessible::Description)
            return m_view->timeHelp();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return m_view ? onScreen(*m_view, m_view->rangeRect(m_range.location, m_range.length)) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.linked = true;
        state.focused = isValid() && m_view->hasFocus();
        state.invalid = !isValid();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The casts matter: with several base classes each interface lies at its own address in
        // the object, so the plain this pointer would be wrong for the action and hyperlink
        // interfaces.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::HyperlinkInterface)
            return static_cast<QAccessibleHyperlinkInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_view->playFocusedLink();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QString anchor() const override { return text(QAccessible::Name); }
    QString anchorTarget() const override
    {
        // Empty when the link has lost the focus or has no time, as the time is asked of the
        // view's focused link and not kept here.
        const std::optional<double> seconds = isValid() ? m_view->focusedTime() : std::nullopt;
        return seconds ? RecordingTranscriptView::link(*seconds) : QString();
    }
    int startIndex() const override { return int(m_range.location); }
    int endIndex() const override { return int(m_range.location + m_range.length); }

private:
    QPointer<RecordingTranscriptView> m_view;
    QAccessibleInterface* m_parent;
    const Range m_range;
};

class TranscriptText : public LongTextAccessible<RecordingTranscriptView> {
public:
    explicit TranscriptText(RecordingTranscriptView* view) : LongTextAccessible(view) {}
    ~TranscriptText() override { dropLink(); }

    // The focused link follows the view's own children.
    int childCount() const override { return QAccessibleWidget::childCount() + (view()->focusedLink() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        // With two real children the link is child 2. Without a focused link this gives null,
        // which matches the child count.
        if (index == QAccessibleWidget::childCount())
            return link();
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The null check keeps a null child from matching the null that link() returns when no
        // link has the focus.
        if (child && child == link())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* focusChild() const override
    {
        if (QAccessibleInterface* focused = link(); focused && view()->hasFocus())
            return focused;
        return QAccessibleWidget::focusChild();
    }

    // The notices of a move: the caret and the selection, and the focus when it went to
    // another link or back to the text.
    void moved()
    {
        RecordingTranscriptView* shown = view();
        // The caret goes out first, then the selection with its ends in ascending order. The
        // selection's cursor is set apart, since the caret may be at either end.
        const auto [anchor, position] = shown->selection();
        QAccessibleTextCursorEvent caret(shown, int(position));
        tell(caret);
        QAccessibleTextSelectionEvent selected(shown, int(std::min(anchor, position)), int(std::max(anchor, position)));
        selected.setCursorPosition(int(position));
        tell(selected);
        const std::optional<Range>& focused = shown->focusedLink();
        // Moving the caret without changing the focused link sends no focus notice, so the reader
        // isn't made to announce the same element again.
        if (focused == m_told)
            return;
        // Remembered even when the view lacks the keyboard focus: that change is not told later
        // from here, and focusChild gives the current link to whoever asks.
        m_told = focused;
        if (!shown->hasFocus())
            return;
        if (QAccessibleInterface* linked = link()) {
            QAccessibleEvent focus(linked, QAccessible::Focus);
            tell(focus);
        } else {
            QAccessibleEvent focus(shown, QAccessible::Focus);
            tell(focus);
        }
    }

private:
    // The focused link's interface, made again when another link has the focus.
    QAccessibleInterface* link() const
    {
        const std::optional<Range>& focused = view()->focusedLink();
        if (!focused) {
            dropLink();
            return nullptr;
        }
        // The link is looked up by its id and not by a kept pointer, because Qt's cache owns the
        // interface and may have dropped it. If the id no longer resolves, a new link is made for
        // the same range.
        if (m_link && m_linkRange == *focused)
            if (QAccessibleInterface* kept = QAccessible::accessibleInterface(m_link))
                return kept;
        dropLink();
        auto* made = new TranscriptLink(view(), const_cast<TranscriptText*>(this), *focused);
        // Registering hands the object to Qt's cache; from here it must be freed through its id
        // and not with delete.
        m_link = QAccessible::registerAccessibleInterface(made);
        m_linkRange = *focused;
        return made;
    }
    void dropLink() const
    {
        // The id is zeroed before the deletion, so a second call finds nothing to delete.
        if (m_link)
            QAccessible::deleteAccessibleInterface(std::exchange(m_link, 0));
    }

    mutable QAccessible::Id m_link = 0;
    mutable Range m_linkRange;
    std::optional<Range> m_told;
};

QAccessibleInterface* transcriptText(const QString& className, QObject* object)
{
    // Null for any other class lets Qt go on to its other factories. Qt asks for each class up the
    // object's inheritance chain, so the cast also holds for a subclass of the view.
    if (className == QLatin1String(RecordingTranscriptView::staticMetaObject.className()))
        return new TranscriptText(static_cast<RecordingTranscriptView*>(object));
    return nullptr;
}

} // namespace

void install()
{
    // The static's initializer runs once, so repeated calls don't stack up factories.
    static const bool installed = [] {
        QAccessible::installFactory(transcriptText);
        return true;
    }();
    Q_UNUSED(installed);
}

void caretMoved(RecordingTranscriptView& view)
{
    // Without a reader or a listener this returns before an interface is made for the view, which
    // keeps ordinary caret moves cheap.
    if (!QAccessible::isActive() && !listener())
        return;
    if (auto* text = dynamic_cast<TranscriptText*>(QAccessible::queryAccessibleInterface(&view)))
        text->moved();
}

void setListener(std::function<void(QAccessibleEvent& event)> listening)
{
    listener() = std::move(listening);
}

} // namespace pm::TranscriptAccessible
