#pragma once
// The place of a failure message in a form: nothing without one, else a red status label that
// wraps onto as many lines as the message needs. Main thread.

#include <QWidget>
#include <optional>

namespace pm {

class StatusLabel;

class FailureLine : public QWidget {
    Q_OBJECT

public:
    explicit FailureLine(QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);
    std::optional<QString> message() const;

private:
    StatusLabel* m_label = nullptr;
};

} // namespace pm
