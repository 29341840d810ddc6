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
    showStatus();
}

void PermissionRow::setStatus(Permissions::Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    showStatus();
}

void PermissionRow::showStatus()
{
    delete m_content;
    m_askButton = nullptr;
    m_content = new QWidget(this);
    auto* content = new QHBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    const QString word = PermissionTexts::describe(m_status);
    switch (m_status) {
    case Permissions::Status::authorized:
        content->addWidget(new StatusLabel(word, QStringLiteral("checkmark.circle.fill"), SystemColors::green(),
                                           std::nullopt, m_content));
        break;
    case Permissions::Status::denied:
        // Linux has no settings pane to send the user to: the warning stands alone.
        content->addWidget(StatusLabel::warning(word, m_content));
        break;
    case Permissions::Status::notDetermined:
        content->addWidget(PanelLabels::secondary(word, m_content));
        m_askButton = new QPushButton(tr("Ask Now"), m_content);
        connect(m_askButton, &QPushButton::clicked, this, &PermissionRow::askRequested);
        content->addWidget(m_askButton);
        break;
    case Permissions::Status::notRunning:
    case Permissions::Status::unknown:
        content->addWidget(PanelLabels::secondary(word, m_content));
        break;
    }
    static_cast<QHBoxLayout*>(layout())->addWidget(m_content, 0, Qt::AlignVCenter);
}

} // namespace pm
