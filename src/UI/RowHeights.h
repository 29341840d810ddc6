#pragma once
// The heights of a long list of rows and where each row starts, for a view that lays out only
// the rows in sight: each row's height (measured or estimated) and sums per block of rows, so
// that a row's top and the row at a height take a few thousand additions, not millions.
// A plain value; one thread.

#include <QtGlobal>
#include <vector>

namespace pm {

class RowHeights {
public:
    void clear();
    // Room for this many rows, made at once: growing the heights of millions of rows a step
    // at a time would copy them in one turn. Grows at least twice the room it had.
    void reserve(qsizetype rows);
    void append(double height);
    void set(qsizetype row, double height);

    qsizetype size() const { return qsizetype(m_heights.size()); }
    double height(qsizetype row) const { return m_heights[size_t(row)]; }
    // The sum of the heights of the rows before the row (the total for size()).
    double top(qsizetype row) const;
    double total() const { return m_total; }
    // The row that covers the height, the first row above 0 and the last row below the total;
    // -1 without rows.
    qsizetype rowAt(double y) const;

private:
    static constexpr qsizetype kBlock = 512;

    std::vector<float> m_heights;
    std::vector<double> m_blocks;
    double m_total = 0;
};

} // namespace pm
