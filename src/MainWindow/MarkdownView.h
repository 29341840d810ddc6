#pragma once
// An answer drawn from its Markdown: one read-only document, so that a selection spans the
// whole answer, built block by block from the line parser's blocks with a fixed recipe each;
// only a block's own text goes through the inline Markdown reader. Links open through the
// given opener, and only web and mail links. A long answer is built a slice per turn of the
// event loop, and a block's text of more than kFoldLength characters is shown in pieces on
// lines of their own. Owns its document. Main thread.

#include <QList>
#include <QString>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

namespace pm {

class MarkdownView : public QTextBrowser {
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

    // The time a slice of the document may take on the main thread.
    static constexpr int kSliceMs = 20;
    // The longest piece of a block's text on one line: a line of megabytes takes minutes to lay out.
    static constexpr qsizetype kFoldLength = 4000;

    // The answer's lines cut into blocks, in order; never begins or ends with a gap, nor holds two
    // gaps in a row. Pure.
    static QList<Block> blocks(const QString& markdown);

    // `open`: where a clicked link goes; the desktop's opener when none is given.
    explicit MarkdownView(QWidget* parent = nullptr, Opener open = {});
    ~MarkdownView() override;

    // The answer's Markdown; the document is built afresh from it.
    QString answer() const { return m_answer; }
    void setAnswer(const QString& markdown);
    // Whether the whole answer is in the document.
    bool isComplete() const { return !m_builder; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Builder;

    void buildSlice();
    // Quotes are plain blocks; their bars are drawn over the document, in the left margin.
    void paintQuoteBars(const QRect& exposed);
    void followLink(const QUrl& url);
    void limitLineWidth();

    QString m_answer;
    Opener m_open;
    // The blocks still to be added, and the next slice's timer.
    QList<Block> m_pending;
    qsizetype m_next = 0;
    std::unique_ptr<Builder> m_builder;
    QTimer m_building;
};

} // namespace pm
