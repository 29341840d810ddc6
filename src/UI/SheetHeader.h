#pragma once
// The header of a resizable sheet: a tinted symbol in a column of its own, the title, a
// secondary line shortened in the middle and, when given, a small note that wraps; and the
// line that divides a sheet's parts. Owns its labels. Main thread.

#include <QWidget>

class QFrame;

namespace pm {

class SheetHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMargin = 16;

    // An empty note shows nothing below the secondary line.
    SheetHeader(const QString& symbol, const QString& title, const QString& subtitle, const QString& note,
                QWidget* parent = nullptr);

    static QFrame* divider(QWidget* parent);
};

} // namespace pm
