/*
 * Shows a permission's title and detail on the left and its status on the right. A new status is
 * turned into a look by look(), and apply() rebuilds the right side from it. The row asks for
 * nothing itself: its button only emits askRequested.
 */
#include "Settings/PermissionRow.h"

#include "Settings/PermissionTexts.h"
#include "Settings/SettingsForm.h"
#include "UI/PanelLabels.h"
#include "UI/StatusLabel.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

PermissionRow::Look PermissionRow::look(Permissions::Status status)
{
    const QString word = PermissionTexts::describe(status);
    switch (status) {
    case Permissions::Status::authorized: return {word, Look::Tone::allowed, false};
    // Linux has no settings pane to send the user to: the warning stands alone.
    case Permissions::Status::denied: return {word, Look::Tone::warning, false};
    // The one status with a button, as the user hasn't decided yet.
    case Permissions::Status::notDetermined: return {word, Look::Tone::secondary, true};
    case Permissions::Status::notRunning:
    case Permissions::Status::unknown: break;
    }
    return {word, Look::Tone::secondary, false};
}

PermissionRow::PermissionRow(const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QVBoxLayout;
    label->addWidget(PanelLabels::wrapped(title, this));
    label->addWidget(SettingsForm::caption(detail, this));
    layout->addLayout(label, 1);
    // Shows the initial status, which setStatus() relies on when it ignores an unchanged one.
    apply(look(m_status));
}

void PermissionRow::setStatus(Permissions::Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    apply(look(status));
}

void PermissionRow::apply(const Look& look)
{
    // Deleting the old content also deletes its button and takes it out of the layout, so the
    // button's pointer is cleared with it.
    delete m_content;
    m_askButton = nullptr;
    m_content = new QWidget(this);
    auto* content = new QHBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    switch (look.tone) {
    case Look::Tone::allowed:
        content->addWidget(new StatusLabel(look.word, QStringLiteral("checkmark.circle.fill"), SystemColors::green(),
                                           std::nullopt, m_content));
        break;
    case Look::Tone::warning: content->addWidget(StatusLabel::warning(look.word, m_content)); break;
    case Look::Tone::secondary: content->addWidget(PanelLabels::secondary(look.word, m_content)); break;
    }
    if (look.asks) {
        m_askButton = new QPushButton(tr("Ask Now"), m_content);
        connect(m_askButton, &QPushButton::clicked, this, &PermissionRow::askRequested);
        content->addWidget(m_askButton);
    }
    // The cast holds because the constructor installed a QHBoxLayout. The texts have stretch 1 and
    // this has 0, so spare width goes to the texts.
    static_cast<QHBoxLayout*>(layout())->addWidget(m_content, 0, Qt::AlignVCenter);
}

} // namespace pm
