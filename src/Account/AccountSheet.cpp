/*
 * Runs the account dialog: a fixed header, three pages for signing in, the code and adding credit,
 * a failure line and one row of buttons. All widgets are made once by the constructor. From then
 * on `apply` puts a whole AccountSheetState into them, choosing the visible page, the buttons and
 * which of them Return presses. Input goes to the account model, whose change signal leads to the
 * next state. The same signal fits the dialog's height to its content.
 */
#include "Account/AccountSheet.h"

#include "Account/AccountBalance.h"
#include "Account/AccountTexts.h"
#include "Account/AccountWidgets.h"
#include "Account/ParleyminderAccountModel.h"
#include "Account/PurchaseStatus.h"
#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"
#include "UI/CaptionText.h"
#include "UI/PanelLabels.h"
#include "UI/AppIcon.h"
#include "UI/FailureLine.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

// The pages and the buttons must all exist before the first `apply`, which uses them without
// checking. The account and the windows are held by reference and must outlive the sheet.
AccountSheet::AccountSheet(ParleyminderAccountModel& account, AppWindows& windows, QWidget* parent)
    : QDialog(parent)
    , m_account(account)
    , m_windows(windows)
    , m_values([&account] { return AccountSheetState::of(account); })
{
    setWindowTitle(tr("Parleyminder Account"));
    // Blocks only the window the sheet belongs to; other windows stay usable.
    setWindowModality(Qt::WindowModal);
    // With the width fixed, adjustSize changes only the height, and wrapped text has a known width
    // to break at.
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);
    layout->addWidget(makeHeader());
    layout->addWidget(m_signIn = makeSignIn());
    layout->addWidget(m_code = makeCode());
    layout->addWidget(m_credit = makeCredit());
    layout->addWidget(m_failure = new FailureLine(this));
    layout->addLayout(makeButtons());

    m_values.follow(&account, &ParleyminderAccountModel::changed);
    // The hours of audio per pack and the audio model's note follow the catalog's lists.
    m_values.follow(&account.catalog(), &ModelCatalog::listsChanged);
    connect(&m_values, &ViewModelBase::updated, this, [this] { apply(shown()); });
    // The balance and the purchase's line show the model themselves, as it changes: the
    // sheet takes their height.
    connect(&account, &ParleyminderAccountModel::changed, this, &QWidget::adjustSize);
    // Qt emits this signal for accepting and for rejecting, so a purchase is acknowledged however
    // the sheet closes. Cancel on the code page doesn't close it and so doesn't come here.
    connect(this, &QDialog::finished, &account, &ParleyminderAccountModel::acknowledgePurchase);
    // Fills the empty widgets once before the sheet is shown, without waiting for the model to
    // change.
    apply(shown());
}

QWidget* AccountSheet::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* icon = new QLabel(header);
    icon->setPixmap(AppIcon::icon().pixmap(52, 52));
    icon->setFixedSize(52, 52);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // Title and subtitle stay empty here; `apply` sets both, as they depend on the state.
    m_title = new QLabel(header);
    m_title->setFont(AccountWidgets::scaled(m_title->font(), 1.4, QFont::DemiBold));
    m_subtitle = PanelLabels::wrapped(QString(), header);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    column->addStretch(1);
    row->addLayout(column, 1);
    return header;
}

QWidget* AccountSheet::makeSignIn()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* form = new QFormLayout;
    m_email = new QLineEdit(page);
    m_email->setPlaceholderText(AccountTexts::emailPlaceholder());
    m_referral = new QLineEdit(page);
    m_referral->setPlaceholderText(tr("Optional"));
    form->addRow(tr("Email"), m_email);
    form->addRow(tr("Referral code"), m_referral);
    column->addLayout(form);
    column->addWidget(AccountWidgets::note(tr("A code is sent to this address to sign in: there's no password."), 0.92, page));
    connect(m_email, &QLineEdit::textEdited, &m_account, &ParleyminderAccountModel::setEmailDraft);
    connect(m_referral, &QLineEdit::textEdited, &m_account, &ParleyminderAccountModel::setReferralDraft);
    // Return signs in from either field, so someone who ends with the referral code needn't go
    // back to the address.
    for (QLineEdit* field : {m_email, m_referral})
        connect(field, &QLineEdit::returnPressed, &m_account, &ParleyminderAccountModel::signIn);
    return page;
}

QWidget* AccountSheet::makeCode()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_codeSent = PanelLabels::wrapped(QString(), page);
    m_codeField = new QLineEdit(page);
    m_codeField->setAccessibleName(tr("Code"));
    m_codeField->setPlaceholderText(AccountTexts::codePlaceholder());
    m_codeField->setFixedWidth(120);
    column->addWidget(m_codeSent);
    column->addWidget(m_codeField);
    connect(m_codeField, &QLineEdit::textEdited, &m_account, &ParleyminderAccountModel::setCodeDraft);
    connect(m_codeField, &QLineEdit::returnPressed, &m_account, &ParleyminderAccountModel::confirmSignIn);
    return page;
}

// Makes one button per pack, with the amount above the hours of audio. `m_packs` and `m_packAudio`
// grow together, and `apply` matches them by position with the state's packs, so all three must
// keep the order of packs().
QWidget* AccountSheet::makeCredit()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* balance = new AccountBalance(m_account, Qt::AlignLeading, page);
    balance->setFont(AccountWidgets::scaled(balance->font(), 1.2));
    column->addWidget(balance);

    m_packRow = new QWidget(page);
    auto* row = new QHBoxLayout(m_packRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (const int euros : ParleyminderGateway::packs()) {
        // The button has no text of its own, because a push button shows one font only; the two
        // labels laid out inside it take that place.
        QPushButton* pack = AccountWidgets::button(QString(), m_packRow);
        pack->setToolTip(tr("Open Stripe's payment page for this pack in your browser"));
        auto* labels = new QVBoxLayout(pack);
        labels->setContentsMargins(6, 4 + 4, 6, 4 + 4);
        labels->setSpacing(2);
        auto* amount = new QLabel(QStringLiteral("€%1").arg(euros), pack);
        amount->setFont(AccountWidgets::scaled(amount->font(), 1.2, QFont::DemiBold));
        auto* audio = new QLabel(pack);
        audio->setFont(CaptionText::font(audio->font()));
        audio->setForegroundRole(QPalette::PlaceholderText);
        audio->setWordWrap(true);
        for (QLabel* label : {amount, audio}) {
            label->setAlignment(Qt::AlignCenter);
            // Without this the labels would receive the mouse themselves, and it would not reach
            // the button beneath.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            labels->addWidget(label);
        }
        // A screen reader would find no name on a button without text, so it gets the amount: a
        // pack of 10 is read as "€10".
        pack->setAccessibleName(amount->text());
        // The labels inside decide the button's height.
        pack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        row->addWidget(pack, 1);
        m_packs.append(pack);
        m_packAudio.append(audio);
        // The amount is captured by value, so each button buys its own pack.
        connect(pack, &QPushButton::clicked, &m_account, [this, euros] { m_account.buy(euros); });
    }
    column->addWidget(m_packRow);

    auto* notes = new QVBoxLayout;
    notes->setSpacing(4);
    m_audioNote = AccountWidgets::note(QString(), 0.92, page);
    m_pricingNote = AccountWidgets::note(QString(), 0.92, page);
    notes->addWidget(m_audioNote);
    notes->addWidget(m_pricingNote);
    column->addLayout(notes);
    column->addWidget(new PurchaseStatus(m_account, page));
    return page;
}

// Makes the buttons of all pages in one row; `apply` shows those that fit the page. The stretch
// keeps Account Settings at the leading edge and the others at the trailing one.
QLayout* AccountSheet::makeButtons()
{
    auto* row = new QHBoxLayout;
    m_accountSettings = AccountWidgets::button(tr("Account Settings…"), this);
    m_accountSettings->setToolTip(tr("Sign Out and your invitation are in Settings → Models"));
    m_cancel = AccountWidgets::button(tr("Cancel"), this);
    m_sendCode = AccountWidgets::button(tr("Send Sign-In Code"), this);
    m_confirm = AccountWidgets::button(tr("Sign In"), this);
    m_done = AccountWidgets::button(tr("Done"), this);
    row->addWidget(m_accountSettings);
    row->addStretch(1);
    for (QPushButton* item : {m_cancel, m_sendCode, m_confirm, m_done})
        row->addWidget(item);
    connect(m_accountSettings, &QPushButton::clicked, this, &AccountSheet::openAccountSettings);
    connect(m_cancel, &QPushButton::clicked, this, &AccountSheet::reject);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_sendCode, &QPushButton::clicked, &m_account, &ParleyminderAccountModel::signIn);
    connect(m_confirm, &QPushButton::clicked, &m_account, &ParleyminderAccountModel::confirmSignIn);
    return row;
}

// Asks for the account and the offer whenever the sheet appears, so one that is shown again
// doesn't rest on what was read the last time.
void AccountSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_account.refresh();
    m_account.refreshOffer();
}

// Cancel, Escape and the window's close button all arrive here. On the code page they give up the
// sign-in under way and leave the sheet open; on the other pages they close it.
void AccountSheet::reject()
{
    if (shown().content == AccountSheetState::Content::code) {
        m_account.cancelSignIn();
        return;
    }
    QDialog::reject();
}

void AccountSheet::openAccountSettings()
{
    // Closes the sheet first, since a window-modal dialog would keep blocking its parent while
    // Settings opens. Accepting also acknowledges the purchase, through the finished signal.
    accept();
    m_windows.openSettings(SettingsNavigation::Tab::models);
}

// Sets every widget from the state and reads nothing back from them, so it can run any number of
// times and in any order of states. A widget whose content depends on the state must be set on
// each run, or it would keep what an earlier state left.
void AccountSheet::apply(const AccountSheetState& state)
{
    using Content = AccountSheetState::Content;
    m_title->setText(state.title);
    m_subtitle->setText(state.subtitle);
    m_signIn->setVisible(state.content == Content::signIn);
    m_code->setVisible(state.content == Content::code);
    m_credit->setVisible(state.content == Content::credit);
    // The fields follow the drafts the model keeps (emptied after a wrong code, for one).
    AccountWidgets::showDraft(m_email, state.emailDraft);
    AccountWidgets::showDraft(m_referral, state.referralDraft);
    AccountWidgets::showDraft(m_codeField, state.codeDraft);
    m_codeSent->setText(state.codeSent);

    // Stays null when the credit page has no default pack; the loop further down then leaves no
    // button as the default.
    QPushButton* defaultButton = nullptr;
    // Stops at the shorter list. If more than one pack were marked as default, the last would win.
    for (qsizetype i = 0; i < m_packs.size() && i < state.packs.size(); ++i) {
        m_packAudio[i]->setText(state.packs[i].audio.value_or(QString()));
        m_packAudio[i]->setVisible(state.packs[i].audio.has_value());
        if (state.packs[i].isDefault && state.content == Content::credit)
            defaultButton = m_packs[i];
    }
    // A push button works out its size from its own text, which is empty here, and ignores the
    // layout inside it. The height is therefore taken from the layout, after the audio lines have
    // been set or hidden, since they change it.
    for (QPushButton* pack : m_packs)
        pack->setMinimumHeight(pack->layout()->sizeHint().height());
    // Disables all packs at once through their common parent.
    m_packRow->setEnabled(state.packsEnabled);
    m_audioNote->setText(state.audioNote.value_or(QString()));
    m_audioNote->setVisible(state.audioNote.has_value());
    m_pricingNote->setText(state.pricingNote);

    m_accountSettings->setVisible(state.content == Content::credit);
    m_done->setVisible(state.content == Content::credit);
    m_cancel->setVisible(state.content != Content::credit);
    m_sendCode->setVisible(state.content == Content::signIn);
    m_sendCode->setEnabled(state.canSendCode);
    m_confirm->setVisible(state.content == Content::code);
    m_confirm->setEnabled(state.canConfirm);
    // These two pages have one action each, which Return presses. For the credit page the pack
    // found above stays.
    if (state.content == Content::signIn)
        defaultButton = m_sendCode;
    else if (state.content == Content::code)
        defaultButton = m_confirm;
    // Goes through all push buttons in the sheet, the packs included, so the default of the page
    // shown before is cleared as the new one is set.
    for (QPushButton* item : findChildren<QPushButton*>())
        item->setDefault(item == defaultButton);
    m_failure->setMessage(state.failure);
    // Comes after the texts and the visibility are final, as the height depends on both.
    adjustSize();
}

} // namespace pm
