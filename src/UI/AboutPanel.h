#pragma once
// The About panel: the product's name, version and build, and, for a build made from a known
// revision, "Built from <ref>" small, secondary and centred. Deletes itself when closed.
// Main thread.

#include <QDialog>
#include <QString>
#include <optional>

namespace pm {

class AboutPanel : public QDialog {
    Q_OBJECT

public:
    explicit AboutPanel(const QString& gitRef, QWidget* parent = nullptr);

    // None without a reference.
    static std::optional<QString> credits(const QString& gitRef);
    // Opens a new panel, not modal.
    static AboutPanel* present(const QString& gitRef);
};

} // namespace pm
