#pragma once
// The account sheet: the sign-in by a code sent by e-mail while signed out, then the credit,
// its packs and the purchase in progress. Shows its values, an AccountSheetState computed from
// the account model, and calls the model's operations. The main window presents it over itself.
// Owns its values; main thread.

#include "Account/AccountSheetState.h"
#include "App/AppWindows.h"
#include "UI/ViewModel.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pm {

class AppSettings;
class ParleyminderAccountModel;
class FailureLine;

class AccountSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 480;

    AccountSheet(ParleyminderAccountModel& account, AppWindows& windows, QWidget* parent = nullptr);

    const AccountSheetState& shown() const { return m_values.values(); }

    // Escape: "Cancel" while a code is awaited keeps the sheet open on the sign-in form.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeSignIn();
    QWidget* makeCode();
    QWidget* makeCredit();
    QLayout* makeButtons();
    void apply(const AccountSheetState& state);
    void openAccountSettings();

    ParleyminderAccountModel& m_account;
    AppWindows& m_windows;
    ViewModel<AccountSheetState> m_values;

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_signIn = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_referral = nullptr;
    QWidget* m_code = nullptr;
    QLabel* m_codeSent = nullptr;
    QLineEdit* m_codeField = nullptr;
    QWidget* m_credit = nullptr;
    QWidget* m_packRow = nullptr;
    QList<QPushButton*> m_packs;
    QList<QLabel*> m_packAudio;
    QLabel* m_audioNote = nullptr;
    QLabel* m_pricingNote = nullptr;
    FailureLine* m_failure = nullptr;
    QPushButton* m_accountSettings = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_sendCode = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_done = nullptr;
};

} // namespace pm
