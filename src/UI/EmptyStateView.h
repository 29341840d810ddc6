#pragma once
// What a list shows instead of rows when it has none: a large symbol, a title, a description
// and, when given, one button. Plain text throughout. Main thread.

#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;

namespace pm {

class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(const QString& symbol, const QString& title, const QString& description,
                   QWidget* parent = nullptr);

    // Adds the one button under the description.
    QPushButton* addButton(const QString& title, std::function<void()> action);
};

} // namespace pm
