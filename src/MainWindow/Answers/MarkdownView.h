#pragma once
// An answer drawn from its Markdown as read-only, selectable text: the line parser cuts it into
// blocks, each drawn by a fixed recipe, and only a block's own text goes through the inline
// Markdown reader. Only the rows in sight are laid out, each on its own: a block's text of more
// than kFoldLength characters, and each line of code, are rows of their own, their heights
// estimated until they come into sight. A long answer's first rows are made at once and the
// rest on a thread of its own, added a batch per turn of the event loop. Selection by mouse and
// keyboard spans the whole answer; links open through the given opener, and only web and mail
// links. A copy of many rows is made on a thread of its own and put on the clipboard once made.
// Owns its rows, their reading and the copies being made. Main thread.

#include "Foundation/BackgroundWork.h"
#include "UI/RowTextView.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace pm {

class MarkdownRowLoader;
class MarkdownRowStyles;
class MarkdownRows;

class MarkdownView : public RowTextView {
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
    qsizetype rowCount() const override;
    QString rowText(qsizetype row) const override;
    // The text shown, a line break after every block and every line of code, or a stretch of it.
    QString text() const;
    QString text(qsizetype from, qsizetype to) const override;
    qsizetype length() const override;

    // The selection's fixed and moving ends, and setting them.
    std::pair<qsizetype, qsizetype> selection() const override { return {m_anchor, m_position}; }
    void select(qsizetype anchor, qsizetype position) override;
    // A selection of more rows is copied in the background.
    static constexpr qsizetype kRowsCopiedAtOnce = 1000;

    // Puts the selection on the clipboard as its text and as HTML of the blocks it holds, at
    // once or, for many rows, once made; a copy still being made gives way to a later one.
    void copy() const override;

    // Where the character at the location is drawn, in the viewport; empty when not made.
    QRect characterRect(qsizetype location);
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
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void copyToSelectionClipboard() const override;

private:
    // A row laid out, and where its text's lines stand within it.
    struct Laid : RowLayout {
        struct Link {
            int from = 0;
            int length = 0;
            QString href;
        };
        double textTop = 0;
        double textBottom = 0;
        QList<Link> links;
    };
    // A link's stretch of the view's text and its address.
    struct LinkRange {
        qsizetype from = 0;
        qsizetype to = 0;
        QString href;
    };

    qsizetype rowStart(qsizetype row) const override;
    qsizetype rowAt(qsizetype location) const override;
    // The width of the text's column, without the padding.
    double textWidth() const override;
    double estimate(qsizetype row) const override;
    Measured layOut(qsizetype row) override;
    std::optional<QString> linkAt(const QPoint& point) override;
    void activateLink(const QString& link) override;
    void restyle() override;

    void releaseRows();
    void takeRows();
    const Laid& laid(qsizetype row) { return static_cast<const Laid&>(laidOut(row)); }
    void paintRow(QPainter& painter, qsizetype row, double top);
    // The next link's range after the location, or the last before it.
    std::optional<LinkRange> linkFrom(qsizetype location, bool forward);
    // The location a key moves the selection's moving end to; none for other keys.
    std::optional<qsizetype> movedBy(QKeyEvent* event);
    // The start or the end of the drawn line holding the location, and the location a distance
    // below it (above, when negative), in the column's heights.
    qsizetype lineEdge(qsizetype location, bool end);
    qsizetype locationBelow(qsizetype location, double distance);
    void followLink(const QUrl& url);

    Opener m_open;
    // Shared with the copies being made once every row has come: rows are only added before.
    std::shared_ptr<MarkdownRows> m_rows;
    bool m_complete = true;
    std::unique_ptr<MarkdownRowLoader> m_loader;
    std::unique_ptr<MarkdownRowStyles> m_styles;

    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    // Copying leaves the view as it was: the copies being made are no part of its state.
    mutable BackgroundWork m_copies{QStringLiteral("answer copy")};
    mutable BackgroundWork m_selectionCopies{QStringLiteral("answer selection copy")};
};

} // namespace pm
