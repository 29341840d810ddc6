#pragma once
// The row that edits one API key: a masked field for the draft, Save and Remove, and the
// failure of the last write under it. Shows what its APIKeySettings publishes; Return in the
// field saves as Save does. Owns its widgets, not the key. Main thread.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace pm {

class APIKeySettings;
class FailureLine;

class APIKeyRow : public QWidget {
    Q_OBJECT

public:
    // emptyPrompt: the field's placeholder while no key is saved.
    APIKeyRow(APIKeySettings& key, QString emptyPrompt, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* removeButton() const { return m_remove; }

private:
    void update();

    APIKeySettings& m_key;
    QString m_emptyPrompt;
    QLineEdit* m_field = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_remove = nullptr;
    FailureLine* m_failure = nullptr;
};

} // namespace pm
