#pragma once
// Reads an answer into MarkdownView's rows a stretch at a time: blocks from the line parser,
// cut into pieces of at most kFoldLength characters, each with the characters it shows,
// measured by the given function (reading its inline marks: the slow part of a huge answer). A plain value over a shared answer; one thread at a
// time, any thread while the GUI application lives.

#include "MainWindow/Answers/MarkdownBlockReader.h"
#include "MainWindow/Answers/MarkdownRows.h"

#include <QDeadlineTimer>
#include <functional>
#include <vector>

namespace pm {

class MarkdownRowBuilder {
public:
    using Row = MarkdownRows::Row;
    // The characters a row shows, without its line break.
    using Measure = std::function<qsizetype(const Row& row, const QString& answer)>;

    explicit MarkdownRowBuilder(QString answer, Measure measure = MarkdownRows::shownLength);

    // Adds rows until the answer is read, the deadline has passed, or `characters` more of the
    // answer are read, at least one block; whether the answer is read.
    bool build(std::vector<Row>& rows, const QDeadlineTimer& deadline, qsizetype characters);
    bool isComplete() const { return m_complete; }

private:
    void add(const MarkdownBlockReader::Span& span, std::vector<Row>& rows);
    void addRow(Row row, std::vector<Row>& rows);

    MarkdownBlockReader m_reader;
    Measure m_measure;
    bool m_complete = false;
};

} // namespace pm
