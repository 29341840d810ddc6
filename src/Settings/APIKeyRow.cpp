#include "Settings/APIKeyRow.h"

#include "Settings/APIKeySettings.h"
#include "UI/FailureLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

APIKeyRow::APIKeyRow(APIKeySettings& key, QString emptyPrompt, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
    , m_emptyPrompt(std::move(emptyPrompt))
{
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
    m_failure = new FailureLine(this);
    layout->addWidget(m_failure);

    connect(m_field, &QLineEdit::textEdited, &m_key, &APIKeySettings::setDraft);
    connect(m_field, &QLineEdit::returnPressed, &m_key, &APIKeySettings::save);
    connect(m_save, &QPushButton::clicked, &m_key, &APIKeySettings::save);
    connect(m_remove, &QPushButton::clicked, &m_key, &APIKeySettings::remove);
    connect(&m_key, &APIKeySettings::changed, this, &APIKeyRow::update);
    update();
}

void APIKeyRow::update()
{
    if (m_field->text() != m_key.draft())
        m_field->setText(m_key.draft());
    m_field->setPlaceholderText(m_key.hasSavedKey() ? tr("Saved in the keyring") : m_emptyPrompt);
    m_save->setEnabled(m_key.canSave() && !m_key.isWriting());
    m_remove->setEnabled(m_key.hasSavedKey() && !m_key.isWriting());
    m_failure->setMessage(m_key.errorMessage());
}

} // namespace pm
