/*
 * Keeps each row's height as a float, with sums in double for each block of 512 rows and for the
 * whole. `append` and `set` must change all three together, since `top` and `rowAt` skip whole
 * blocks by their sums before adding single rows.
 */
#include "UI/RowHeights.h"

#include <algorithm>

namespace pm {

void RowHeights::clear()
{
    m_heights.clear();
    m_blocks.clear();
    m_total = 0;
}

void RowHeights::reserve(qsizetype rows)
{
    if (size_t(rows) <= m_heights.capacity())
        return;
    // With room for 1000 rows, asking for 1001 makes room for 2000.
    const size_t room = std::max(size_t(rows), 2 * m_heights.capacity());
    m_heights.reserve(room);
    m_blocks.reserve(room / kBlock + 1);
}

void RowHeights::append(double height)
{
    if (size() % kBlock == 0)
        m_blocks.push_back(0);
    m_heights.push_back(float(height));
    m_blocks.back() += m_heights.back();
    m_total += m_heights.back();
}

void RowHeights::set(qsizetype row, double height)
{
    float& kept = m_heights[size_t(row)];
    // The new height is rounded to float before subtracting, so the sums follow what is really
    // stored.
    const double change = double(float(height)) - double(kept);
    kept = float(height);
    m_blocks[size_t(row / kBlock)] += change;
    m_total += change;
}

double RowHeights::top(qsizetype row) const
{
    // Row 1000 takes the sum of block 0 and then adds rows 512 to 999.
    row = std::clamp<qsizetype>(row, 0, size());
    double sum = 0;
    const qsizetype block = row / kBlock;
    for (qsizetype i = 0; i < block; ++i)
        sum += m_blocks[size_t(i)];
    for (qsizetype i = block * kBlock; i < row; ++i)
        sum += m_heights[size_t(i)];
    return sum;
}

qsizetype RowHeights::rowAt(double y) const
{
    if (m_heights.empty())
        return -1;
    double sum = 0;
    qsizetype block = 0;
    const qsizetype blocks = qsizetype(m_blocks.size());
    // A height on a boundary belongs to the row below: with two rows of 10, y = 10 gives row 1.
    // Both loops stop at the last entry, so a y past the end gives the last row.
    while (block + 1 < blocks && sum + m_blocks[size_t(block)] <= y)
        sum += m_blocks[size_t(block++)];
    qsizetype row = block * kBlock;
    while (row + 1 < size() && sum + m_heights[size_t(row)] <= y)
        sum += m_heights[size_t(row++)];
    return row;
}

} // namespace pm
