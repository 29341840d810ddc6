#include "MainWindow/Toolkit/RenameForm.h"

namespace pm {

RenameForm::RenameForm(QObject* parent) : QObject(parent) {}

void RenameForm::setTitle(const QString& title)
{
    setFailure(std::nullopt);
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void RenameForm::setFailure(const std::optional<QString>& failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    Q_EMIT failureChanged();
}

void RenameForm::setEditing(bool editing)
{
    if (m_isEditing == editing)
        return;
    m_isEditing = editing;
    Q_EMIT isEditingChanged();
}

} // namespace pm
