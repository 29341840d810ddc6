#pragma once
// The row that edits one API key: a masked field for the draft, Save and Remove, and the
// failure of the last write under it. Shows its values, computed from what its APIKeySettings
// publishes; Return in the field saves as Save does. Owns its widgets and values, not the key.
// Main thread.

#include "UI/ViewModel.h"

#include <QString>
#include <QWidget>
#include <optional>

class QLineEdit;
class QPushButton;

namespace pm {

class APIKeySettings;

class APIKeyRow : public QWidget {
    Q_OBJECT

public:
    struct Values {
        QString draft;
        QString placeholder;
        bool canSave = false;
        bool canRemove = false;
        std::optional<QString> failure;
        bool operator==(const Values&) const = default;
    };

    // emptyPrompt: the field's placeholder while no key is saved.
    static Values values(const APIKeySettings& key, const QString& emptyPrompt);

    APIKeyRow(APIKeySettings& key, QString emptyPrompt, QWidget* parent = nullptr);

    const Values& shown() const { return m_values.values(); }
    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* removeButton() const { return m_remove; }

private:
    ViewModel<Values> m_values;
    QLineEdit* m_field = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace pm
