#pragma once
// The prepaid account at the maker's gateway, as one model: whether this computer is signed
// in, the sign-in by a code sent by e-mail, the token in the keyring (or the environment), the
// balance read when it matters, credit packs paid in the browser and followed until the credit
// arrives, the gateway's offer, invitations, the once-only Add Credit offer, and the default
// models moving to the account once it has credit.
// Its jobs are parts of their own, which it delegates to; each part owns the fields it changes,
// which the model publishes: what every part works on (AccountSession: the sign-in state, the
// error, the token, the workers of the requests), the sign-in and its drafts (AccountSignIn),
// the balance and credit packs (AccountCredit) and the offer and invitations (AccountOffer).
// Owns those parts and what it follows of the application. Main thread: the token is read and
// the gateway asked only on the session's workers, and their results come back to it.

#include "App/AccountActions.h"
#include "Core/ActivityEntry.h"
#include "Foundation/AppError.h"
#include "Models/CredentialStore.h"
#include "Models/ModelChoice.h"
#include "Models/ModelInfo.h"
#include "Models/ParleyminderGateway.h"

#include <QDateTime>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class AccountCredit;
class AccountOffer;
class AccountSession;
class AccountSignIn;
class AppModel;
class AppSettings;
class AppWindows;
class Clock;
class ModelCatalog;

class ParleyminderAccountModel : public QObject {
    Q_OBJECT

public:
    struct State {
        enum class Kind { signedOut, waiting, signedIn };
        Kind kind = Kind::signedOut;
        QString email;  // waiting: where the code went; signedIn: empty when unknown

        static State signedOut() { return {}; }
        static State waiting(QString email) { return {Kind::waiting, std::move(email)}; }
        static State signedIn(QString email) { return {Kind::signedIn, std::move(email)}; }
        bool operator==(const State&) const = default;
    };

    struct Purchase {
        enum class Kind { none, waiting, added };
        Kind kind = Kind::none;
        int pack = 0;  // euros

        static Purchase none() { return {}; }
        static Purchase waiting(int pack) { return {Kind::waiting, pack}; }
        static Purchase added(int pack) { return {Kind::added, pack}; }
        bool operator==(const Purchase&) const = default;
    };

    struct Invitation {
        enum class Kind { none, sending, sent };
        Kind kind = Kind::none;
        QString email;  // sent

        static Invitation none() { return {}; }
        static Invitation sending() { return {Kind::sending, {}}; }
        static Invitation sent(QString email) { return {Kind::sent, std::move(email)}; }
        bool operator==(const Invitation&) const = default;
    };

    // The code can no longer be used.
    class SignInExpired : public AppError {
    public:
        QString localizedDescription() const override;
    };

    // What the model does outside itself; the checks replace these.
    struct Services {
        std::function<void(const QUrl& page)> open;
        // Shows the main window, then the account sheet over it.
        std::function<void()> showAddCredit;
        std::function<bool()> isInFront;
        ActivityLogFunction log;
        // After a confirmed sign-in: the account's model lists are loaded again.
        std::function<void()> signedIn;
        // Called on a worker.
        std::function<std::optional<QString>(const QString& settingsPath)> locateClaudeCode;
        Clock* clock = nullptr;
        double purchasePoll = 3.0;   // seconds between reads while a pack is awaited
        double purchaseWait = 900.0; // seconds a pack is awaited

        // The browser, the windows given, the application's state, the shared log and catalog,
        // the Claude Code lookup, the system clock.
        static Services standard(AppWindows& windows);
    };

    static constexpr char kDefaultTranscriptionModel[] = "microsoft/mai-transcribe-2";
    static constexpr char kPromptModel[] = "anthropic/claude-sonnet-5.5";

    // `settings` keep the signed-in address, the credit offered and the models the account is used for.
    ParleyminderAccountModel(ParleyminderGateway gateway, CredentialStore credentials, ModelCatalog& catalog,
                             AppSettings& settings, Services services, QObject* parent = nullptr);
    ~ParleyminderAccountModel() override;

    // Published.
    const State& state() const;
    const QString& emailDraft() const;
    const QString& referralDraft() const;
    const QString& codeDraft() const;
    const std::optional<ParleyminderGateway::AccountView>& view() const;
    bool isRefreshing() const;
    const std::optional<QString>& errorMessage() const;
    const Purchase& purchase() const;
    std::optional<int> openingPack() const;
    const std::optional<ParleyminderGateway::Offer>& offer() const;
    const Invitation& invitation() const;
    const std::optional<ParleyminderGateway::PendingSignIn>& pending() const;

    void setEmailDraft(const QString& text);
    void setReferralDraft(const QString& text);
    void setCodeDraft(const QString& text);

    ModelCatalog& catalog() const;
    // What the shell's links and menus ask of the account.
    AccountActions actions();

    // Sign-in and sign-out.
    // Once after launch: forgets a token of the former server, looks for a token, asks for the
    // offer and follows the application and the app model.
    void start(AppModel& model);
    // Looks again whether a token is present; never leaves a sign-in that waits for its code.
    void refresh();
    // Signs out a saved token of the server that a former setting named, once: the setting
    // is taken away; the gateway isn't asked.
    void forgetFormerServer();
    bool canSignIn() const;
    bool canConfirm() const;
    // The signed-in address, else the view's, else empty.
    QString email() const;
    void signIn();
    void confirmSignIn();
    void cancelSignIn();
    void signOut();
    // A referral code from the account address, kept only while signed out.
    void takeReferral(const std::optional<QString>& code);

    // Balance and credit packs.
    // Reads the account unless the last read is younger than the age (0: always).
    void refreshBalance(double olderThanSeconds);
    // Joins a running read, or reads now; `then` gets the view it read (the current one when
    // it joined a read), none on a failure.
    void loadBalance(std::function<void(std::optional<ParleyminderGateway::AccountView>)> then);
    bool isLow() const;
    // Credit is low below the price of an hour of audio, or below 50 cents without a price.
    static bool isLow(double available, std::optional<double> perHour);
    QString balanceSummary(const ParleyminderGateway::AccountView& view) const;
    // Two decimals always ("€4.20", "€1.00").
    static QString euros(double amount);
    // No decimals when whole ("€1", "€4.20").
    static QString amount(double amount);
    // The account's transcription model as the catalog lists it.
    std::optional<ModelInfo> audioModel() const;
    // The audio a pack buys at the audio model's price, in whole hours from ten hours up.
    std::optional<QString> audio(int pack) const;
    static std::optional<QString> audio(int pack, std::optional<double> perHour);
    void buy(int pack);
    // The payment page's status from the account address: "done" or "cancelled".
    void returnedFromCheckout(const std::optional<QString>& status);
    void acknowledgePurchase();
    void stopWaitingForPurchase();

    // Offer, invitations, the Add Credit offer and the account's models.
    void refreshOffer();
    // The new-account grant while the gateway still gives it.
    std::optional<QString> grantOffered() const;
    QString referralAmount() const;
    void requestInvitation();
    static bool offersCredit(const QString& email, std::optional<qint64> lastPack,
                             const std::optional<QString>& offeredTo);
    void offerCreditAfterTranscription();
    void showAddCreditIfOwed();
    // Moves the default transcription model to the account when it has credit, and a prompt
    // model on a Claude Code that isn't found to the account's; `done` runs after both.
    void adoptAccountModels(double available, const QString& event, std::function<void()> done = {});
    static ModelChoice accountTranscription(const ModelChoice& choice, const QSet<QString>& offered);

    // The application came to the front (connected by start).
    void applicationBecameActive();

Q_SIGNALS:
    void stateChanged();
    void emailDraftChanged();
    void referralDraftChanged();
    void codeDraftChanged();
    void viewChanged();
    void isRefreshingChanged();
    void errorMessageChanged();
    void purchaseChanged();
    void openingPackChanged();
    void offerChanged();
    void invitationChanged();
    void pendingChanged();
    // After any published member changed.
    void changed();

private:
    // What every part knows of the account, forgotten once its token is gone.
    void forgetParts();

    int m_endedTranscriptions = 0;
    int m_finishedAnalyses = 0;
    QList<QMetaObject::Connection> m_subscriptions;
    std::unique_ptr<AccountSignIn> m_signIn;
    std::unique_ptr<AccountCredit> m_credit;
    std::unique_ptr<AccountOffer> m_offers;
    // Last: going first, it stops and joins the requests while the parts still stand. The parts
    // are made once it stands.
    std::unique_ptr<AccountSession> m_session;
};

} // namespace pm
