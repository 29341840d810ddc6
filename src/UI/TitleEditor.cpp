#include "UI/TitleEditor.h"

#include "Foundation/AppError.h"
#include "UI/RecorderPanelState.h"
#include "UI/StatusLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pm {

TitleEditor::TitleEditor(RecorderPanelState& panelState, Rename rename, QWidget* parent)
    : QWidget(parent)
    , m_panelState(panelState)
    , m_renameRecording(std::move(rename))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_field = new QLineEdit(panelState.editedTitle().value_or(QString()), this);
    m_field->setPlaceholderText(tr("Title"));
    m_field->setAccessibleName(tr("Recording title"));
    m_layout->addWidget(m_field);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setToolTip(tr("Keep its current title"));
    connect(cancel, &QPushButton::clicked, &m_panelState, [this] { m_panelState.cancel(); });
    buttons->addWidget(cancel);
    m_renameButton = new QPushButton(tr("Rename"), this);
    enableRename();
    connect(m_renameButton, &QPushButton::clicked, this, &TitleEditor::commit);
    buttons->addWidget(m_renameButton);
    m_layout->addLayout(buttons);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_panelState.typeTitle(text);
        enableRename();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &TitleEditor::commit);
    connect(&m_panelState, &RecorderPanelState::renameProblemChanged, this, &TitleEditor::showProblem);
    showProblem();
    // The panel shows without activating; the field asks for the focus once it is on screen.
    QTimer::singleShot(0, m_field, [field = m_field] {
        field->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    });
    setFocusProxy(m_field);
}

bool TitleEditor::isBlank(const QString& title)
{
    return std::all_of(title.begin(), title.end(),
                       [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

void TitleEditor::commit()
{
    const QString title = m_panelState.editedTitle().value_or(QString());
    if (!m_renameRecording) {
        m_panelState.cancel();
        return;
    }
    // The editor closes once the rename has ended, unless it was closed meanwhile.
    const auto ended = [editor = QPointer<TitleEditor>(this)](const std::optional<QString>& failure) {
        if (!editor)
            return;
        if (failure)
            editor->m_panelState.setRenameProblem(*failure);
        else
            editor->m_panelState.cancel();
    };
    try {
        m_renameRecording(title, ended);
    } catch (const std::exception& error) {
        m_panelState.setRenameProblem(AppError::description(error));
    }
}

void TitleEditor::allowRename(const ControlState& rename)
{
    m_rename = rename;
    enableRename();
}

void TitleEditor::enableRename()
{
    m_renameButton->setEnabled(m_rename.enabled && !isBlank(m_field->text()));
    m_renameButton->setToolTip(m_rename.help);
}

void TitleEditor::showProblem()
{
    delete m_problem;
    m_problem = nullptr;
    if (const auto& problem = m_panelState.renameProblem()) {
        m_problem = StatusLabel::warning(*problem, this);
        m_problem->setWrapping(true);
        m_layout->insertWidget(1, m_problem);
    }
}

} // namespace pm
