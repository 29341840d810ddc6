/*
 * Holds the rename's values and signals each real change after storing it, so slots read the new
 * value. `submit` runs the given rename and brings both ways of failing, a throw and a callback,
 * to the same `ended`.
 */
#include "MainWindow/Toolkit/RenameForm.h"

#include "Foundation/AppError.h"

#include <QPointer>

namespace pm {

RenameForm::RenameForm(QObject* parent) : QObject(parent) {}

void RenameForm::submit(const Rename& rename, Done ended)
{
    // Guards a late callback: once the form is gone, `ended`, which may point into its owner,
    // isn't called.
    QPointer<RenameForm> self(this);
    try {
        rename(m_title, [self, ended](const std::optional<QString>& failure) {
            if (self)
                ended(failure);
        });
    } catch (const AppError& error) {
        if (self)
            ended(error.localizedDescription());
    }
}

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
