#pragma once
// The editable state behind renaming a recording: the title being typed, the message of the
// last refused rename (cleared by any change of the title) and whether the in-place editor is
// open. Owns its values; main thread only.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class RenameForm : public QObject {
    Q_OBJECT

public:
    // Why a started rename failed; none once it is done.
    using Done = std::function<void(const std::optional<QString>& failure)>;
    // Throws an AppError when the rename is refused at once; else tells `done` once it ends.
    using Rename = std::function<void(const QString& title, Done done)>;

    explicit RenameForm(QObject* parent = nullptr);

    // Starts renaming to the title; `ended` is told how it ended (a refusal at once too) while
    // the form lives.
    void submit(const Rename& rename, Done ended);

    const QString& title() const { return m_title; }
    // Clears the failure, even when the title stays the same.
    void setTitle(const QString& title);
    const std::optional<QString>& failure() const { return m_failure; }
    void setFailure(const std::optional<QString>& failure);
    bool isEditing() const { return m_isEditing; }
    void setEditing(bool editing);

Q_SIGNALS:
    void titleChanged();
    void failureChanged();
    void isEditingChanged();

private:
    QString m_title;
    std::optional<QString> m_failure;
    bool m_isEditing = false;
};

} // namespace pm
