#pragma once
// An answer drawn from its Markdown as read-only, selectable text: the line parser cuts it into
// blocks, each drawn by a fixed recipe, and only a block's own text goes through the inline
// Markdown reader. Only the rows in sight are laid out, each on its own: a block's text of more
// than kFoldLength characters, and each line of code, are rows of their own, their heights
// estimated until they come into sight. A long answer's first rows are made at once and the
// rest on a thread of its own, added a batch per turn of the event loop. Selection by mouse and
// keyboard spans the whole answer; links open through the given opener, and only web and mail
// links. Owns its rows and their reading. Main thread.

#include <QAbstractScrollArea>
#include <QList>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace pm {

class MarkdownRowLoader;
class MarkdownRowStyles;
class MarkdownRows;
class RowScroller;

class MarkdownView : public QAbstractScrollArea {
    Q_OBJECT

public:
    struct Block {
        enum class Kind { heading, bullet, task, numbered, quote, code, paragraph, rule, gap };
        Kind kind = Kind::gap;
        int level = 0;   // heading: 1 to 6
        int indent = 0;  // list items: the nesting depth
        bool done = false;
        QString number;  // numbered: the digits and "."
        QString text;

        static Block heading(int level, QString text) { return {Kind::heading, level, 0, false, {}, std::move(text)}; }
        static Block bullet(int indent, QString text) { return {Kind::bullet, 0, indent, false, {}, std::move(text)}; }
        static Block task(int indent, bool done, QString text)
        {
            return {Kind::task, 0, indent, done, {}, std::move(text)};
        }
        static Block numbered(int indent, QString number, QString text)
        {
            return {Kind::numbered, 0, indent, false, std::move(number), std::move(text)};
        }
        static Block quote(QString text) { return {Kind::quote, 0, 0, false, {}, std::move(text)}; }
        static Block code(QString text) { return {Kind::code, 0, 0, false, {}, std::move(text)}; }
        static Block paragraph(QString text) { return {Kind::paragraph, 0, 0, false, {}, std::move(text)}; }
        static Block rule() { return {Kind::rule, 0, 0, false, {}, {}}; }
        static Block gap() { return {}; }

        // What stands before a list item's text: "•", a ticked or empty box, or the number.
        QString marker() const;

        bool operator==(const Block&) const = default;
    };

    using Opener = std::function<void(const QUrl& url)>;

    // The longest piece of a block's text on one row: a line of megabytes takes minutes to lay out.
    static constexpr qsizetype kFoldLength = 4000;
    // The widest text, and the space around it.
    static constexpr int kLineWidth = 720;
    static constexpr int kPadding = 20;

    // The answer's lines cut into blocks, in order; never begins or ends with a gap, nor holds two
    // gaps in a row. Pure.
    static QList<Block> blocks(const QString& markdown);

    // `open`: where a clicked link goes; the desktop's opener when none is given.
    explicit MarkdownView(QWidget* parent = nullptr, Opener open = {});
    ~MarkdownView() override;

    // The answer's Markdown; the rows are made afresh from it.
    QString answer() const;
    void setAnswer(const QString& markdown);
    // Whether the whole answer is in the rows.
    bool isComplete() const;

    // The rows made so far, and what one shows (without the line break after it).
    qsizetype rowCount() const;
    QString rowText(qsizetype row) const;
    // The text shown, a line break after every block and every line of code, or a stretch of it.
    QString text() const;
    QString text(qsizetype from, qsizetype to) const;
    qsizetype length() const;

    // The selection's fixed and moving ends, and setting them.
    std::pair<qsizetype, qsizetype> selection() const { return {m_anchor, m_position}; }
    void select(qsizetype anchor, qsizetype position);
    void selectAll();
    QString selectedText() const;
    // Puts the selection on the clipboard as its text and as HTML of the blocks it holds.
    void copy() const;
    // Selects the next occurrence of the text after the selection (before it, backwards) and
    // brings it into view; false when there is none.
    bool find(const QString& text, QTextDocument::FindFlags flags = {});

    // Where the character at the location is drawn, in the viewport; empty when not made.
    QRect characterRect(qsizetype location);
    // The location of the character nearest to a point of the viewport.
    qsizetype locationAt(const QPoint& point);
    // Scrolls as little as brings the range into view.
    void scrollToVisible(qsizetype location, qsizetype length);

Q_SIGNALS:
    // A link of the answer was clicked or pressed: only web and mail links are opened.
    void anchorClicked(const QUrl& url);
    // Rows read in the background were added; the last of them (an answer made whole at once
    // sends neither).
    void rowsAdded();
    void completed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Laid;
    // A link's stretch of the view's text and its address.
    struct LinkRange {
        qsizetype from = 0;
        qsizetype to = 0;
        QString href;
    };

    void releaseRows();
    void restyle();
    void takeRows();
    void appendHeights();
    void estimateAll();
    void arrange();
    // The width of the text's column, without the padding.
    double columnWidth() const;
    // The row laid out at the column's width, its height measured.
    const Laid& laidOut(qsizetype row);
    void paintRow(QPainter& painter, qsizetype row, double top);
    // The location nearest to a point of the column, its height counted from the first row.
    qsizetype locationAtColumn(double x, double y);
    std::optional<QString> linkAt(const QPoint& point);
    // The next link's range after the location, or the last before it.
    std::optional<LinkRange> linkFrom(qsizetype location, bool forward);
    // The location a key moves the selection's moving end to; none for other keys.
    std::optional<qsizetype> movedBy(QKeyEvent* event);
    // The start or the end of the drawn line holding the location, and the location a distance
    // below it (above, when negative), in the column's heights.
    qsizetype lineEdge(qsizetype location, bool end);
    qsizetype locationBelow(qsizetype location, double distance);
    void followLink(const QUrl& url);
    void copyToSelectionClipboard() const;

    Opener m_open;
    std::unique_ptr<MarkdownRows> m_rows;
    bool m_complete = true;
    std::unique_ptr<MarkdownRowLoader> m_loader;
    std::unique_ptr<MarkdownRowStyles> m_styles;
    std::unique_ptr<RowScroller> m_scroller;
    std::unordered_map<qsizetype, std::unique_ptr<Laid>> m_laid;
    double m_laidWidth = 0;
    bool m_arranging = false;
    bool m_rearrange = false;

    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    bool m_selecting = false;
    std::optional<QString> m_pressedLink;
    QPoint m_pressedAt;
};

} // namespace pm
