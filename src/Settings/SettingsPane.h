#pragma once
// The frame of a Settings tab: a fixed 640 pixels wide, as high as the tab's content up to a
// largest height that depends on the screen, the content scrolling beyond it. The content
// keeps its natural height at the pane's width; each new height is kept in the pane's
// PaneHeight. Owns the content and that PaneHeight. Main thread.

#include <QScrollArea>
#include <optional>

namespace pm {

class PaneHeight;

class SettingsPane : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kWidth = 640;
    // The pane's height until its content was first measured.
    static constexpr int kUnmeasuredHeight = 480;

    // The tallest a pane may be when the screen's available area is that high: 140 less, but
    // at least 360; with no screen, 660.
    static int maxHeight(std::optional<int> availableHeight);
    // On the primary screen.
    static int maxHeight();

    // The content is measured once the event loop turns, and again whenever its layout changes.
    explicit SettingsPane(QWidget* content, QWidget* parent = nullptr);
    SettingsPane(QWidget* content, int maxHeight, QWidget* parent = nullptr);

    QWidget* content() const { return widget(); }
    PaneHeight& paneHeight() const { return *m_height; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int naturalHeight(int width) const;
    void measure();
    void fit();
    void placeContent();

    int m_maxHeight;
    PaneHeight* m_height = nullptr;
};

} // namespace pm
