// "Signing", "Languages" and "Quitting while recording": three small rules of the shell and
// the Settings window, without files.

#include "SelfTests/MainWindow/MainWindowShellChecks.h"

#include "App/AppDelegate.h"
#include "Core/AppInfo.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "Settings/LanguageMenu.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace pm {

namespace {

// An Ed25519 public key as the release build is given it: 32 bytes in base64.
constexpr char kWellFormedKey[] = "UOo1/cKtCw3eNwB8DAfAxjDMSUSyHwZjU1foSOU4W7w=";

// Names a button's role for the failure message below. A role without a name here appears as its
// enum number, so an unexpected one can still be identified.
QString roleName(QMessageBox::ButtonRole role)
{
    switch (role) {
    case QMessageBox::DestructiveRole: return QStringLiteral("destructive");
    case QMessageBox::RejectRole: return QStringLiteral("reject");
    case QMessageBox::AcceptRole: return QStringLiteral("accept");
    default: return QString::number(int(role));
    }
}

} // namespace

// The key is passed as an argument, so both answers can be checked in one run, whatever key this
// build itself carries.
void MainWindowShellChecks::checkSigning()
{
    SelfTest::print(QStringLiteral("\nSigning"));
    check(AppInfo::isLocalBuild(""), QStringLiteral("a local build is ad-hoc signed"));
    check(!AppInfo::isLocalBuild(kWellFormedKey), QStringLiteral("a signed app isn't"));
}

void MainWindowShellChecks::checkLanguageMenu()
{
    SelfTest::print(QStringLiteral("\nLanguages"));
    // Each result feeds the next call: nothing becomes "fr-FR", then "fr-FR, en-US", and toggling
    // fr-FR again removes it and leaves "en-US". A newly checked code goes to the end.
    const QString a = LanguageMenu::toggling(QStringLiteral("fr-FR"), {});
    const QString b = LanguageMenu::toggling(QStringLiteral("en-US"), a);
    const QString c = LanguageMenu::toggling(QStringLiteral("fr-FR"), b);
    check(a == QStringLiteral("fr-FR") && b == QStringLiteral("fr-FR, en-US") && c == QStringLiteral("en-US"),
           QStringLiteral("checking and unchecking languages keeps the codes in the order chosen"));
    // A saved value with a comma but no code, " , ", has to count as nothing chosen.
    check(LanguageMenu::summary({}) == QStringLiteral("Automatic") && LanguageMenu::summary(QStringLiteral(" , ")) == QStringLiteral("Automatic"),
           QStringLiteral("nothing chosen: Automatic"));
    // The check tests properties of the name rather than one fixed word: it differs from the code
    // and starts with a capital. isEmpty() comes before front(), which must not be called on an
    // empty string.
    const QString french = LanguageMenu::name(QStringLiteral("fr-FR"));
    check(french != QStringLiteral("fr-FR") && !french.isEmpty() && french.front().isUpper()
               && LanguageMenu::summary(QStringLiteral("fr-FR, en-US")).contains(french),
           QStringLiteral("languages are named, not coded"), [&] { return french; });
    // The unknown code has to be among the choices, or the user would have no entry to uncheck.
    // With nothing saved, exactly 20 are offered, so adding or removing a language means changing
    // this number.
    check(LanguageMenu::choices(QStringLiteral("fr-FR, xx-Custom")).contains(QStringLiteral("xx-Custom"))
               && LanguageMenu::choices({}).size() == 20,
           QStringLiteral("a code saved earlier that isn't offered stays, to be unchecked"));
}

// Tests the rule and the alert separately: the alert is built and inspected but not shown, so
// nothing waits for a click.
void MainWindowShellChecks::checkQuitReasons()
{
    SelfTest::print(QStringLiteral("\nQuitting while recording"));
    using Source = AppDelegate::QuitSource;
    check(AppDelegate::endsSession(Source::sessionEnd) && AppDelegate::endsSession(Source::signal),
           QStringLiteral("logging out, restarting, shutting down, or SIGTERM: no question"));
    check(!AppDelegate::endsSession(Source::command), QStringLiteral("the panel's Quit, or the menu's: the question"));

    // The message box owns its buttons, so the pointers gathered below are valid only as long as
    // this alert lives.
    const std::unique_ptr<QMessageBox> alert = AppDelegate::quitWhileRecordingAlert();
    // The platform lays the buttons out in its own order: they are found by title.
    const QList<QAbstractButton*> buttons = alert->buttons();
    // Returns null when no button has the title. The comparison is exact, so a mnemonic "&" in a
    // button's text would make the lookup fail.
    const auto titled = [&buttons](const QString& title) -> QAbstractButton* {
        const auto found = std::find_if(buttons.begin(), buttons.end(),
                                        [&title](const QAbstractButton* button) { return button->text() == title; });
        return found == buttons.end() ? nullptr : *found;
    };
    QAbstractButton* const stop = titled(QStringLiteral("Stop and Quit"));
    QAbstractButton* const cancel = titled(QStringLiteral("Cancel"));
    // Both pointers are tested before they are compared, because a missing button would otherwise
    // be confused with an unset default or escape button.
    check(buttons.size() == 2 && stop && cancel && alert->defaultButton() != stop && alert->escapeButton() != stop
               && alert->escapeButton() == cancel,
           QStringLiteral("Stop and Quit isn't the default; Cancel answers Escape"), [&] {
               // Lists every button with its role and marks, for example "Cancel (reject,
               // escape)", so a failure shows the whole layout.
               QStringList described;
               for (QAbstractButton* button : buttons) {
                   described.append(button->text() + QStringLiteral(" (") + roleName(alert->buttonRole(button))
                                    + (alert->defaultButton() == button ? QStringLiteral(", default") : QString())
                                    + (alert->escapeButton() == button ? QStringLiteral(", escape") : QString())
                                    + u')');
               }
               return described.join(QStringLiteral(", "));
           });
}

} // namespace pm
