#pragma once
// One row of the Permissions tab: the permission's title with its detail under it, and what
// its status calls for: a green "Allowed", a warning, or the status's word in the secondary
// colour with "Ask Now" while the user was never asked. Owns its widgets. Main thread.

#include "AudioSystem/Permissions.h"

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace pm {

class PermissionRow : public QWidget {
    Q_OBJECT

public:
    // How a status is shown: its word, in which colour, and whether "Ask Now" goes beside it.
    struct Look {
        enum class Tone { allowed, warning, secondary };
        QString word;
        Tone tone = Tone::secondary;
        bool asks = false;
        bool operator==(const Look&) const = default;
    };

    static Look look(Permissions::Status status);

    PermissionRow(const QString& title, const QString& detail, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    Permissions::Status status() const { return m_status; }
    // Shows the status; the same status again changes nothing.
    void setStatus(Permissions::Status status);
    // While the status is "Not asked yet"; otherwise null.
    QPushButton* askButton() const { return m_askButton; }

Q_SIGNALS:
    void askRequested();

private:
    void apply(const Look& look);

    QString m_title;
    Permissions::Status m_status = Permissions::Status::unknown;
    QWidget* m_content = nullptr;
    QPushButton* m_askButton = nullptr;
};

} // namespace pm
