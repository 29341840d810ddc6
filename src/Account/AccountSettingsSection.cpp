/*
 * Builds the account section of Settings as three pages stacked in one column, for signing in,
 * entering the code and the signed-in account, and shows one of them at a time. User input goes
 * straight to the account model. What the model then publishes comes back as a new
 * AccountSectionState, and each binding moves one field of it into its widget. The widgets keep no
 * state of their own beyond that, so a change in behavior belongs in the model or in the computed
 * value. The balance and the purchase line are separate widgets that are given the model itself.
 */
#include "Account/AccountSettingsSection.h"

#include "Account/AccountBalance.h"
#include "Account/AccountTexts.h"
#include "Account/AccountWidgets.h"
#include "Account/ParleyminderAccountModel.h"
#include "Account/PurchaseStatus.h"
#include "UI/CaptionText.h"
#include "UI/FailureLine.h"
#include "UI/PanelLabels.h"
#include "UI/StatusLabel.h"
#include "UI/SystemColors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm {

// The function given to `m_values` keeps a reference to the account model, which must therefore
// outlive the section.
AccountSettingsSection::AccountSettingsSection(ParleyminderAccountModel& account, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_values([&account] { return AccountSectionState::of(account); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* header = new QLabel(tr("Parleyminder account"), this);
    QFont bold = header->font();
    bold.setWeight(QFont::DemiBold);
    header->setFont(bold);
    layout->addWidget(header);
    layout->addWidget(m_signIn = makeSignIn());
    layout->addWidget(m_code = makeCode());
    layout->addWidget(m_signedIn = makeSignedIn());
    layout->addWidget(m_failure = new FailureLine(this));
    auto* footer = new QVBoxLayout;
    footer->setSpacing(4);
    // One label for each of the three footer notes, empty until the binding fills them by
    // position.
    for (int i = 0; i < 3; ++i) {
        m_footer.append(AccountWidgets::note(QString(), CaptionText::kScale, this));
        footer->addWidget(m_footer.last());
    }
    layout->addLayout(footer);
    layout->addStretch(1);
    m_values.follow(&account, &ParleyminderAccountModel::changed);
    // Comes last because the bindings use the widgets that the page makers and the lines above
    // have created; before that the pointers are null.
    bindValues();
}

QWidget* AccountSettingsSection::makeSignIn()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    m_email = new QLineEdit(page);
    m_email->setPlaceholderText(AccountTexts::emailPlaceholder());
    form->addRow(tr("Email"), m_email);
    column->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addWidget(PanelLabels::secondary(tr("Not signed in"), page));
    row->addStretch(1);
    m_sendCode = AccountWidgets::button(tr("Sign In…"), page);
    row->addWidget(m_sendCode);
    column->addLayout(row);
    // textEdited reports typing only, not setText. Showing the model's draft in the field
    // therefore doesn't send it back to the model as new input.
    connect(m_email, &QLineEdit::textEdited, &m_account, &ParleyminderAccountModel::setEmailDraft);
    connect(m_email, &QLineEdit::returnPressed, &m_account, &ParleyminderAccountModel::signIn);
    connect(m_sendCode, &QPushButton::clicked, &m_account, &ParleyminderAccountModel::signIn);
    return page;
}

QWidget* AccountSettingsSection::makeCode()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    m_codeField = new QLineEdit(page);
    m_codeField->setPlaceholderText(AccountTexts::codePlaceholder());
    form->addRow(tr("Code"), m_codeField);
    column->addLayout(form);
    auto* row = new QHBoxLayout;
    m_codeSent = PanelLabels::wrapped(QString(), page);
    m_codeSent->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_codeSent, 1, Qt::AlignTop);
    QPushButton* cancel = AccountWidgets::button(tr("Cancel"), page);
    m_confirm = AccountWidgets::button(tr("Sign In"), page);
    row->addWidget(cancel, 0, Qt::AlignTop);
    row->addWidget(m_confirm, 0, Qt::AlignTop);
    column->addLayout(row);
    connect(m_codeField, &QLineEdit::textEdited, &m_account, &ParleyminderAccountModel::setCodeDraft);
    connect(m_codeField, &QLineEdit::returnPressed, &m_account, &ParleyminderAccountModel::confirmSignIn);
    connect(cancel, &QPushButton::clicked, &m_account, &ParleyminderAccountModel::cancelSignIn);
    connect(m_confirm, &QPushButton::clicked, &m_account, &ParleyminderAccountModel::confirmSignIn);
    return page;
}

// Rows of label and field. Where a value changes later, the widget is made empty here and filled
// by `bindValues`. The stretch that starts a button row pushes its buttons to the trailing edge.
QWidget* AccountSettingsSection::makeSignedIn()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    // Lets the fields take the full width in every platform style; some styles would keep them at
    // their preferred size, and the stretches in the rows would then have no room to fill.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto* statusRow = new QHBoxLayout;
    // Holds the place of the status label, which is made anew for each status and so can't be
    // added here once and for all.
    m_statusSlot = new QVBoxLayout;
    statusRow->addLayout(m_statusSlot, 1);
    QPushButton* refresh = AccountWidgets::button(tr("Refresh"), page);
    statusRow->addWidget(refresh);
    form->addRow(tr("Status"), statusRow);
    connect(refresh, &QPushButton::clicked, &m_account, [this] { m_account.refreshBalance(0); });

    form->addRow(tr("Balance"), new AccountBalance(m_account, Qt::AlignTrailing, page));

    // A widget of its own rather than a bare layout, so that disabling it turns off Buy Again and
    // the pack menu together.
    m_creditRow = new QWidget(page);
    auto* credit = new QHBoxLayout(m_creditRow);
    credit->setContentsMargins(0, 0, 0, 0);
    credit->addStretch(1);
    m_buyAgain = AccountWidgets::button(QString(), m_creditRow);
    credit->addWidget(m_buyAgain);
    auto* addCredit = new QToolButton(m_creditRow);
    addCredit->setText(tr("Add Credit…"));
    addCredit->setPopupMode(QToolButton::InstantPopup);
    // The button is the menu's parent because setMenu doesn't take ownership; the menu goes away
    // with the button.
    auto* packs = new QMenu(addCredit);
    // Each action captures its own amount by value: an entry made for 10 reads "€10 before VAT"
    // and buys 10, whatever the loop went on to.
    for (const int euros : ParleyminderGateway::packs()) {
        connect(packs->addAction(AccountSectionState::packTitle(euros)), &QAction::triggered, &m_account,
                [this, euros] { m_account.buy(euros); });
    }
    addCredit->setMenu(packs);
    credit->addWidget(addCredit);
    form->addRow(tr("Credit"), m_creditRow);
    // The pack is read from the model at the click instead of being captured, since the last pack
    // can change while the page exists. Without one, the click does nothing.
    connect(m_buyAgain, &QPushButton::clicked, &m_account, [this] {
        if (const std::optional<int> pack = AccountSectionState::of(m_account).buyAgain)
            m_account.buy(*pack);
    });

    form->addRow(new PurchaseStatus(m_account, page));
    m_serves = PanelLabels::secondary(QString(), page);
    m_serves->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    form->addRow(tr("Serves"), m_serves);

    auto* invitationRow = new QHBoxLayout;
    invitationRow->addStretch(1);
    m_invite = AccountWidgets::button(tr("Email Me an Invitation"), page);
    invitationRow->addWidget(m_invite);
    form->addRow(tr("Invitation"), invitationRow);
    connect(m_invite, &QPushButton::clicked, &m_account, &ParleyminderAccountModel::requestInvitation);
    m_invitationLine = AccountWidgets::note(QString(), CaptionText::kScale, page);
    form->addRow(m_invitationLine);

    auto* signOutRow = new QHBoxLayout;
    signOutRow->addStretch(1);
    QPushButton* signOut = AccountWidgets::button(tr("Sign Out"), page);
    signOutRow->addWidget(signOut);
    form->addRow(signOutRow);
    connect(signOut, &QPushButton::clicked, &m_account, &ParleyminderAccountModel::signOut);
    return page;
}

// Asks for the account and the offer each time the section appears, for instance when its tab is
// chosen again, and not when it is built. Qt also sends this event when a minimized window is
// restored.
void AccountSettingsSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_account.refresh();
    m_account.refreshOffer();
}

// Ties each field of the computed value to the widget that shows it. A field added to
// AccountSectionState shows nothing until it is bound here.
void AccountSettingsSection::bindValues()
{
    using State = AccountSectionState;
    // All three pages exist all the time and only their visibility changes, so what they hold
    // survives a change of page.
    m_values.bind(this, &State::content, [this](State::Content content) {
        m_signIn->setVisible(content == State::Content::signIn);
        m_code->setVisible(content == State::Content::code);
        m_signedIn->setVisible(content == State::Content::signedIn);
    });
    m_values.bind(m_email, &State::emailDraft, [this](const QString& draft) { AccountWidgets::showDraft(m_email, draft); });
    m_values.bind(m_codeField, &State::codeDraft,
                  [this](const QString& draft) { AccountWidgets::showDraft(m_codeField, draft); });
    m_values.bind(m_sendCode, &State::canSendCode, [this](bool can) { m_sendCode->setEnabled(can); });
    m_values.bind(m_codeSent, &State::codeSent, [this](const QString& text) { m_codeSent->setText(text); });
    m_values.bind(m_confirm, &State::canConfirm, [this](bool can) { m_confirm->setEnabled(can); });
    // The label takes its text when it is made, so a new status replaces the whole widget.
    // Deleting the old one also takes it out of the layout; the first time the pointer is null and
    // the delete does nothing.
    m_values.bind(m_signedIn, &State::status, [this](const QString& status) {
        delete m_status;
        m_status = new StatusLabel(status, QStringLiteral("checkmark.circle.fill"), SystemColors::green(),
                                   std::nullopt, m_signedIn);
        m_statusSlot->addWidget(m_status);
    });
    // Without a pack the button is hidden and keeps its former title, which nobody sees. With 50
    // it appears as "Buy Again (€50)".
    m_values.bind(m_buyAgain, &State::buyAgain, [this](const std::optional<int>& pack) {
        m_buyAgain->setVisible(pack.has_value());
        if (pack)
            m_buyAgain->setText(AccountSectionState::buyAgainTitle(*pack));
    });
    m_values.bind(m_creditRow, &State::creditEnabled, [this](bool enabled) { m_creditRow->setEnabled(enabled); });
    m_values.bind(m_serves, &State::serves, [this](const QString& text) { m_serves->setText(text); });
    m_values.bind(m_invite, &State::invitationEnabled, [this](bool enabled) { m_invite->setEnabled(enabled); });
    m_values.bind(m_invitationLine, &State::invitationLine,
                  [this](const QString& text) { m_invitationLine->setText(text); });
    m_values.bind(this, &State::footer, [this](const QStringList& footer) {
        // Stops at the shorter of the two lists, so a different number of notes can't reach past
        // either end.
        for (qsizetype i = 0; i < m_footer.size() && i < footer.size(); ++i)
            m_footer[i]->setText(footer[i]);
    });
    m_values.bind(m_failure, &State::failure,
                  [this](const std::optional<QString>& failure) { m_failure->setMessage(failure); });
}

} // namespace pm
