#pragma once
// The last measured height of a pane's content, in pixels: a Settings tab's pane, or any
// other pane that sizes itself to its content the same way. Owns only that value. Main thread.

#include <QObject>
#include <optional>

namespace pm {

class PaneHeight : public QObject {
    Q_OBJECT

public:
    explicit PaneHeight(QObject* parent = nullptr);

    // None until the content was first measured.
    std::optional<int> value() const { return m_value; }
    // Tells observers only of a different height.
    void setValue(std::optional<int> value);

Q_SIGNALS:
    void valueChanged();

private:
    std::optional<int> m_value;
};

} // namespace pm
