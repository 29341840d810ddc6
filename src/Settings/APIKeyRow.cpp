/*
 * Computes what the row shows from the key's settings as one Values struct and binds each field of
 * it to a widget. Data flows in a circle: typing and clicks call the settings, their changed
 * signal has the values computed again, and the bindings update the widgets. The widgets hold no
 * state that the settings don't know.
 */
#include "Settings/APIKeyRow.h"

#include "Settings/APIKeySettings.h"
#include "UI/FailureLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

APIKeyRow::Values APIKeyRow::values(const APIKeySettings& key, const QString& emptyPrompt)
{
    // Both buttons wait for the write under way.
    const bool idle = !key.isWriting();
    // While a write runs both buttons are off, whatever the draft; the placeholder depends only on
    // whether a key is saved.
    return {key.draft(), key.hasSavedKey() ? tr("Saved in the keyring") : emptyPrompt, key.canSave() && idle,
            key.hasSavedKey() && idle, key.errorMessage()};
}

// The prompt is moved into the stored function, but the key is captured by reference, so it must
// outlive the row.
APIKeyRow::APIKeyRow(APIKeySettings& key, QString emptyPrompt, QWidget* parent)
    : QWidget(parent)
    , m_values([&key, emptyPrompt = std::move(emptyPrompt)] { return values(key, emptyPrompt); })
{
    m_values.follow(&key, &APIKeySettings::changed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("API key"), this));
    m_field = new QLineEdit(this);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setAccessibleName(tr("API key"));
    row->addWidget(m_field, 1);
    m_save = new QPushButton(tr("Save"), this);
    m_remove = new QPushButton(tr("Remove"), this);
    row->addWidget(m_save);
    row->addWidget(m_remove);
    layout->addLayout(row);
    auto* failure = new FailureLine(this);
    layout->addWidget(failure);

    m_values.bind(m_field, &Values::draft, [field = m_field](const QString& draft) {
        // The user's own typing comes back as the same text: the cursor stays where it is.
        if (field->text() != draft)
            field->setText(draft);
    });
    m_values.bind(m_field, &Values::placeholder,
                  [field = m_field](const QString& text) { field->setPlaceholderText(text); });
    m_values.bind(m_save, &Values::canSave, [save = m_save](bool can) { save->setEnabled(can); });
    m_values.bind(m_remove, &Values::canRemove, [remove = m_remove](bool can) { remove->setEnabled(can); });
    m_values.bind(failure, &Values::failure,
                  [failure](const std::optional<QString>& message) { failure->setMessage(message); });

    // textEdited is emitted for the user's edits and not for setText(), so a draft put into the
    // field by the binding doesn't come back here.
    connect(m_field, &QLineEdit::textEdited, &key, &APIKeySettings::setDraft);
    // Return doesn't pass through the Save button, so its disabled state can't hold this back;
    // save() and store() do their own tests.
    connect(m_field, &QLineEdit::returnPressed, &key, &APIKeySettings::save);
    connect(m_save, &QPushButton::clicked, &key, &APIKeySettings::save);
    connect(m_remove, &QPushButton::clicked, &key, &APIKeySettings::remove);
}

} // namespace pm
