#pragma once
// The account section of Settings → Models: the same sign-in as the account sheet in a
// compact form, and once signed in the status with a refresh, the balance, buying a pack again
// or from a menu, what the account serves, the invitation and Sign Out. Shows what the account
// model publishes; what it shows is its values, an AccountSectionState computed from the account
// model, which it owns. Its buttons take no Return or Escape. Main thread.

#include "Account/AccountSectionState.h"
#include "UI/ViewModel.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace pm {

class AppSettings;
class FailureLine;
class ParleyminderAccountModel;
class StatusLabel;

class AccountSettingsSection : public QWidget {
    Q_OBJECT

public:
    explicit AccountSettingsSection(ParleyminderAccountModel& account, QWidget* parent = nullptr);

    const AccountSectionState& shown() const { return m_values.values(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSignIn();
    QWidget* makeCode();
    QWidget* makeSignedIn();
    void bindValues();

    ParleyminderAccountModel& m_account;
    ViewModel<AccountSectionState> m_values;

    QWidget* m_signIn = nullptr;
    QLineEdit* m_email = nullptr;
    QPushButton* m_sendCode = nullptr;
    QWidget* m_code = nullptr;
    QLineEdit* m_codeField = nullptr;
    QLabel* m_codeSent = nullptr;
    QPushButton* m_confirm = nullptr;
    QWidget* m_signedIn = nullptr;
    QVBoxLayout* m_statusSlot = nullptr;
    StatusLabel* m_status = nullptr;
    QWidget* m_creditRow = nullptr;
    QPushButton* m_buyAgain = nullptr;
    QLabel* m_serves = nullptr;
    QPushButton* m_invite = nullptr;
    QLabel* m_invitationLine = nullptr;
    FailureLine* m_failure = nullptr;
    QList<QLabel*> m_footer;
};

} // namespace pm
