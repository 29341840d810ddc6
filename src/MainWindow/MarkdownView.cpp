#include "MainWindow/MarkdownView.h"

#include "MainWindow/LongLineFolds.h"
#include "UI/InlineMarkdown.h"

#include <QAbstractTextDocumentLayout>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <algorithm>
#include <utility>

namespace pm {
namespace {

constexpr int kLineWidth = 720;
constexpr int kPadding = 20;
constexpr int kBlockSpacing = 6;
constexpr int kLevelIndent = 18;
// The marker's column and the space after it, before a list row's text.
constexpr int kMarkerWidth = 22;

QColor quaternaryOf(const QPalette& palette, int alpha)
{
    QColor color = palette.color(QPalette::Text);
    color.setAlpha(alpha);
    return color;
}

// Marks a quote's block: the view paints its bar.
constexpr int kQuoteProperty = QTextFormat::UserProperty + 1;
constexpr int kQuoteBarWidth = 3;
constexpr int kQuoteGap = 10;
constexpr int kQuoteBarAlpha = 60;

// The most code one frame holds; longer code goes on in further frames, cut at a line's end.
constexpr qsizetype kCodeFrameLength = 50000;

// Code with each line longer than kFoldLength cut into lines of that length at most.
QString foldedCode(const QString& code)
{
    QString folded;
    bool first = true;
    for (const QStringView line : QStringView(code).split(u'\n')) {
        if (!std::exchange(first, false))
            folded += u'\n';
        const QString text = line.toString();
        for (qsizetype from = 0, end = 0; from < text.size(); from = end) {
            end = LongLineFolds::pieceEnd(text, from, MarkdownView::kFoldLength);
            folded += QStringView(text).sliced(from, end - from);
            if (end < text.size())
                folded += u'\n';
        }
    }
    return folded;
}

// The blocks as the document shows them: a block's text longer than kFoldLength is cut into
// pieces, the first keeping the block's kind, the others shown as paragraphs or as more of the
// same heading or quote; code keeps its lines, each at most kFoldLength long, in frames of at
// most kCodeFrameLength.
QList<MarkdownView::Block> folded(const QList<MarkdownView::Block>& blocks)
{
    using Kind = MarkdownView::Block::Kind;
    QList<MarkdownView::Block> pieces;
    pieces.reserve(blocks.size());
    for (const MarkdownView::Block& block : blocks) {
        if (block.text.size() <= MarkdownView::kFoldLength) {
            pieces.append(block);
        } else if (block.kind == Kind::code) {
            const QString code = foldedCode(block.text);
            for (qsizetype from = 0; from < code.size();) {
                // A line ends within a frame's length: no line is longer than kFoldLength.
                const qsizetype end = code.size() - from > kCodeFrameLength
                                          ? code.lastIndexOf(u'\n', from + kCodeFrameLength)
                                          : code.size();
                pieces.append(MarkdownView::Block::code(code.sliced(from, end - from)));
                from = end + 1;
            }
        } else {
            const bool listed = block.kind == Kind::bullet || block.kind == Kind::task || block.kind == Kind::numbered;
            for (qsizetype from = 0; from < block.text.size();) {
                const qsizetype end = LongLineFolds::pieceEnd(block.text, from, MarkdownView::kFoldLength);
                MarkdownView::Block piece = from > 0 && listed ? MarkdownView::Block::paragraph({}) : block;
                piece.text = block.text.sliced(from, end - from);
                pieces.append(piece);
                from = end;
            }
        }
    }
    return pieces;
}

} // namespace

// Builds the document block by block; frames (code) leave an empty block after them, which the
// next block fills.
class MarkdownView::Builder {
public:
    Builder(QTextDocument& document, const QPalette& palette)
        : m_cursor(&document)
        , m_palette(palette)
        , m_base(document.defaultFont())
        , m_fixedFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family())
    {
    }

    void add(const MarkdownView::Block& block)
    {
        using Kind = MarkdownView::Block::Kind;
        switch (block.kind) {
        case Kind::heading:
            heading(block.level, block.text);
            break;
        case Kind::bullet:
        case Kind::task:
        case Kind::numbered:
            listRow(block.indent, block.marker(), block.text);
            break;
        case Kind::quote:
            quote(block.text);
            break;
        case Kind::code:
            code(block.text);
            break;
        case Kind::paragraph:
            startBlock(spaced());
            inlineText(block.text, QTextCharFormat());
            break;
        case Kind::rule:
            rule();
            break;
        case Kind::gap: {
            QTextBlockFormat format;
            format.setLineHeight(2, QTextBlockFormat::FixedHeight);
            startBlock(format);
            break;
        }
        }
    }

private:
    QColor secondary() const { return m_palette.color(QPalette::PlaceholderText); }

    static QTextBlockFormat spaced()
    {
        QTextBlockFormat format;
        format.setBottomMargin(kBlockSpacing);
        return format;
    }

    void startBlock(const QTextBlockFormat& format)
    {
        if (m_freshBlock)
            m_cursor.setBlockFormat(format);
        else
            m_cursor.insertBlock(format, QTextCharFormat());
        m_freshBlock = false;
        m_lastBottomMargin = format.bottomMargin();
    }

    // Frames go right after the last block; the cursor then waits in the empty block
    // that follows them.
    void leaveFrame()
    {
        m_cursor.movePosition(QTextCursor::End);
        m_freshBlock = true;
    }

    void inlineText(const QString& text, const QTextCharFormat& base)
    {
        for (const InlineMarkdown::Run& run : InlineMarkdown::runs(text))
            m_cursor.insertText(run.text, InlineMarkdown::format(run, base, m_palette));
    }

    void heading(int level, const QString& text)
    {
        QTextBlockFormat format = spaced();
        format.setTopMargin(level <= 2 ? 10 : 4);
        format.setHeadingLevel(level);
        startBlock(format);
        QTextCharFormat font;
        font.setFontWeight(QFont::Bold);
        const double scale = level == 1 ? 1.3 : level == 2 ? 1.15 : 1.0;
        font.setFontPointSize(m_base.pointSizeF() * scale);
        inlineText(text, font);
    }

    void listRow(int indent, const QString& marker, const QString& text)
    {
        QTextBlockFormat format = spaced();
        const qreal textStart = kLevelIndent * indent + kMarkerWidth;
        format.setLeftMargin(textStart);
        format.setTextIndent(-kMarkerWidth);
        // Tab stops count from where the first line starts, at the marker.
        format.setTabPositions({QTextOption::Tab(kMarkerWidth, QTextOption::LeftTab)});
        startBlock(format);
        QTextCharFormat markerFormat;
        markerFormat.setForeground(secondary());
        m_cursor.insertText(marker + QLatin1Char('\t'), markerFormat);
        inlineText(text, QTextCharFormat());
    }

    // A plain block, marked so that the view paints its bar in the margin; a table per quote
    // costs several times its text's layout.
    void quote(const QString& text)
    {
        QTextBlockFormat format = spaced();
        format.setTopMargin(kBlockSpacing / 2);
        format.setLeftMargin(kQuoteBarWidth + kQuoteGap);
        format.setProperty(kQuoteProperty, true);
        startBlock(format);
        QTextCharFormat secondaryText;
        secondaryText.setForeground(secondary());
        inlineText(text, secondaryText);
    }

    void code(const QString& text)
    {
        QTextFrameFormat format;
        format.setBorder(0);
        format.setPadding(10);
        // The layout drops the bottom margin of a block that a frame follows.
        if (!m_freshBlock)
            format.setTopMargin(m_lastBottomMargin);
        format.setBottomMargin(kBlockSpacing);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setBackground(quaternaryOf(m_palette, 22));
        m_cursor.insertFrame(format);
        QTextCharFormat font;
        font.setFontFamilies({m_fixedFamily});
        font.setFontFixedPitch(true);
        m_cursor.insertText(text, font);
        leaveFrame();
    }

    void rule()
    {
        QTextBlockFormat format;
        format.setTopMargin(kBlockSpacing);
        format.setBottomMargin(kBlockSpacing * 2);
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));
        startBlock(format);
    }

    QTextCursor m_cursor;
    QPalette m_palette;
    QFont m_base;
    QString m_fixedFamily;
    bool m_freshBlock = true;
    qreal m_lastBottomMargin = 0;
};

MarkdownView::MarkdownView(QWidget* parent, Opener open)
    : QTextBrowser(parent)
    , m_open(open ? std::move(open) : Opener([](const QUrl& url) { QDesktopServices::openUrl(url); }))
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    document()->setDocumentMargin(kPadding);
    document()->setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownView::followLink);
    m_building.setSingleShot(true);
    connect(&m_building, &QTimer::timeout, this, &MarkdownView::buildSlice);
    limitLineWidth();
}

MarkdownView::~MarkdownView() = default;

void MarkdownView::setAnswer(const QString& markdown)
{
    m_answer = markdown;
    m_building.stop();
    m_builder.reset();
    document()->clear();
    m_pending = folded(blocks(markdown));
    m_next = 0;
    m_builder = std::make_unique<Builder>(*document(), palette());
    buildSlice();
}

void MarkdownView::buildSlice()
{
    // Built on its page, each step is laid out as it ends, within the slice's time.
    constexpr qsizetype stepCharacters = 8000;
    const QDeadlineTimer deadline(kSliceMs);
    do {
        QTextCursor edit(document());
        edit.beginEditBlock();
        for (qsizetype written = 0; m_next < m_pending.size() && written < stepCharacters; ++m_next) {
            m_builder->add(m_pending[m_next]);
            written += m_pending[m_next].text.size() + 1;
        }
        edit.endEditBlock();
    } while (m_next < m_pending.size() && !deadline.hasExpired());
    if (m_next < m_pending.size()) {
        m_building.start(0);
        return;
    }
    m_builder.reset();
    m_pending.clear();
}

void MarkdownView::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    limitLineWidth();
}

void MarkdownView::paintEvent(QPaintEvent* event)
{
    QTextBrowser::paintEvent(event);
    paintQuoteBars(event->rect());
}

void MarkdownView::paintQuoteBars(const QRect& exposed)
{
    QPainter painter(viewport());
    const QColor bar = quaternaryOf(palette(), kQuoteBarAlpha);
    const QPointF scrolled(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const qreal left = document()->documentMargin();
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().boolProperty(kQuoteProperty))
            continue;
        const QRectF text = layout->blockBoundingRect(block).translated(scrolled);
        if (text.top() > exposed.bottom())
            break;
        const QRectF shown(left + scrolled.x(), text.top(), kQuoteBarWidth, text.height());
        if (shown.intersects(exposed))
            painter.fillRect(shown, bar);
    }
}

void MarkdownView::followLink(const QUrl& url)
{
    if (InlineMarkdown::isOpenable(url))
        m_open(url);
}

void MarkdownView::limitLineWidth()
{
    // Setting the width lays the whole document out again, even when it doesn't change, as when
    // a scroll bar comes or goes.
    const int width = std::min(viewport()->width(), kLineWidth + 2 * kPadding);
    if (width != lineWrapColumnOrWidth())
        setLineWrapColumnOrWidth(width);
}

} // namespace pm
