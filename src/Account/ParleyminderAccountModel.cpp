/*
 * Joins the account's parts behind one object: the session holds the state and the token, and the
 * credit, the offers and the sign-in each work on that session. Most calls go straight to the part
 * concerned, while the parts call back into the model to reach each other. What is decided here is
 * when to read: start() restores the session, then follows the application's state and the ends of
 * transcriptions and analyses to refresh the balance. The static functions at the end are plain
 * rules on prices, amounts and model choices, without any state.
 */
#include "Account/ParleyminderAccountModel.h"

#include "Account/AccountCredit.h"
#include "Account/AccountMenuItems.h"
#include "Account/AccountOffer.h"
#include "Account/AccountSession.h"
#include "Account/AccountSignIn.h"
#include "Activity/ActivityLog.h"
#include "Analysis/ClaudeCode.h"
#include "App/AppModel.h"
#include "App/AppSettings.h"
#include "App/AppWindows.h"
#include "Foundation/Clock.h"
#include "Models/SecretStorage.h"
#include "Models/ModelCatalog.h"
#include "Transcription/TranscriptionService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <cmath>

namespace pm {

namespace {

using Level = ActivityEntry::Level;

// The price of one hour of audio below which the credit counts as low, when the model has none.
constexpr double kLowCredit = 0.50;

} // namespace

QString ParleyminderAccountModel::SignInExpired::localizedDescription() const
{
    return QCoreApplication::translate(
        "ParleyminderAccountModel",
        "The code expired before it was typed, or too many wrong codes were tried. Try Sign In… again.");
}

// The real services of the running program, each a replaceable function. showAddCredit keeps a
// reference to the windows, which must therefore outlive the services.
ParleyminderAccountModel::Services ParleyminderAccountModel::Services::standard(AppWindows& windows)
{
    Services services;
    services.open = [](const QUrl& page) { QDesktopServices::openUrl(page); };
    services.showAddCredit = [&windows] {
        // The main window goes first, because the sheet is presented over it.
        windows.showMainWindow();
        windows.showAccountSheet();
    };
    services.isInFront = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    services.log = ActivityLog::function(ActivityEntry::Category::app);
    services.signedIn = [] { ModelCatalog::shared().refreshAccountLists(std::nullopt); };
    services.locateClaudeCode = [](const QString& settingsPath) { return ClaudeCode::locate(settingsPath); };
    services.clock = &Clock::system();
    return services;
}

// The session is made first, as the parts keep references to it. Its callback runs forgetParts(),
// which uses the credit and the offers, so it mustn't be called before the body below has made
// them.
ParleyminderAccountModel::ParleyminderAccountModel(ParleyminderGateway gateway, CredentialStore credentials,
                                                   ModelCatalog& catalog, AppSettings& settings, Services services,
                                                   QObject* parent)
    : QObject(parent)
    , m_session(std::make_unique<AccountSession>(*this, std::move(gateway), std::move(credentials), catalog,
                                                 settings, std::move(services), [this] { forgetParts(); }))
{
    m_credit = std::make_unique<AccountCredit>(*this, *m_session);
    m_offers = std::make_unique<AccountOffer>(*this, *m_session);
    // Made last, since it also takes the credit, whose refresh it stops on a sign-out.
    m_signIn = std::make_unique<AccountSignIn>(*this, *m_session, *m_credit);
}

// QObject's own destructor would cut these connections too, but only after the parts are
// destroyed; cutting them here keeps a late signal from reaching a handler whose part is gone.
ParleyminderAccountModel::~ParleyminderAccountModel()
{
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
}

const ParleyminderAccountModel::State& ParleyminderAccountModel::state() const
{
    return m_session->state();
}

const QString& ParleyminderAccountModel::emailDraft() const
{
    return m_signIn->emailDraft();
}

const QString& ParleyminderAccountModel::referralDraft() const
{
    return m_signIn->referralDraft();
}

const QString& ParleyminderAccountModel::codeDraft() const
{
    return m_signIn->codeDraft();
}

const std::optional<ParleyminderGateway::AccountView>& ParleyminderAccountModel::view() const
{
    return m_credit->view();
}

bool ParleyminderAccountModel::isRefreshing() const
{
    return m_credit->isRefreshing();
}

const std::optional<QString>& ParleyminderAccountModel::errorMessage() const
{
    return m_session->errorMessage();
}

const ParleyminderAccountModel::Purchase& ParleyminderAccountModel::purchase() const
{
    return m_credit->purchase();
}

std::optional<int> ParleyminderAccountModel::openingPack() const
{
    return m_credit->openingPack();
}

const std::optional<ParleyminderGateway::Offer>& ParleyminderAccountModel::offer() const
{
    return m_offers->offer();
}

const ParleyminderAccountModel::Invitation& ParleyminderAccountModel::invitation() const
{
    return m_offers->invitation();
}

const std::optional<ParleyminderGateway::PendingSignIn>& ParleyminderAccountModel::pending() const
{
    return m_signIn->pending();
}

ModelCatalog& ParleyminderAccountModel::catalog() const
{
    return m_session->catalog();
}

// The functions hold this model by its address, so they must not be called after its end.
AccountActions ParleyminderAccountModel::actions()
{
    AccountActions actions;
    actions.returnedFromCheckout = [this](const std::optional<QString>& status) { returnedFromCheckout(status); };
    actions.takeReferral = [this](const std::optional<QString>& code) { takeReferral(code); };
    actions.creditLine = [this] { return AccountMenuItems::creditLine(*this); };
    actions.followChanges = [this](QObject* context, std::function<void()> changed) {
        // Tied to the caller's context object: the connection ends when either that object or the
        // model is destroyed.
        connect(this, &ParleyminderAccountModel::changed, context, std::move(changed));
    };
    return actions;
}

void ParleyminderAccountModel::setEmailDraft(const QString& text)
{
    m_signIn->setEmailDraft(text);
}

void ParleyminderAccountModel::setReferralDraft(const QString& text)
{
    m_signIn->setReferralDraft(text);
}

void ParleyminderAccountModel::setCodeDraft(const QString& text)
{
    m_signIn->setCodeDraft(text);
}

// Can be called again: the earlier subscriptions are replaced, not doubled. The handlers keep a
// reference to the app model, which has to live as long as they can be called.
void ParleyminderAccountModel::start(AppModel& model)
{
    // Goes before refresh(), which would otherwise find the former server's token and show the
    // account as signed in.
    forgetFormerServer();
    refresh();
    refreshOffer();

    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    // The cast gives null when the program runs without a GUI application; there is then no front
    // state to follow.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_subscriptions << connect(application, &QGuiApplication::applicationStateChanged, this,
                                   [this](Qt::ApplicationState state) {
                                       if (state == Qt::ApplicationActive)
                                           applicationBecameActive();
                                   });
    }

    // The change signals also come for changes that end nothing, so the ended items are counted
    // and compared. With three transcriptions of which one has ended the count is 1; a signal that
    // leaves it at 1 causes no read, and the end of the second makes it 2 and reads the balance.
    const auto endedTranscriptions = [&model] {
        int count = 0;
        for (const AppModel::TranscriptionState& state : model.transcriptions())
            count += state.hasEnded() ? 1 : 0;
        return count;
    };
    // Whatever isn't running counts as finished, so an analysis that failed or was stopped causes
    // a read as well.
    const auto finishedAnalyses = [&model] {
        int count = 0;
        for (const AppModel::AnalysisState& state : model.analyses())
            count += state.kind != AppModel::AnalysisState::Kind::running ? 1 : 0;
        return count;
    };
    // The counts as they are now are the first values, which cause no read.
    m_endedTranscriptions = endedTranscriptions();
    m_finishedAnalyses = finishedAnalyses();
    m_subscriptions << connect(&model, &AppModel::transcriptionChanged, this, [this, endedTranscriptions] {
        const int count = endedTranscriptions();
        // A difference in either direction passes, so the count is also brought up to date when
        // ended items leave the list.
        if (count == m_endedTranscriptions)
            return;
        m_endedTranscriptions = count;
        // An age of 0 asks for a new balance, since ended work may have cost something; a mere
        // return to the front passes 60 seconds.
        refreshBalance(0);
    });
    m_subscriptions << connect(&model, &AppModel::analysisChanged, this, [this, finishedAnalyses] {
        const int count = finishedAnalyses();
        if (count == m_finishedAnalyses)
            return;
        m_finishedAnalyses = count;
        refreshBalance(0);
    });
    m_subscriptions << connect(&model, &AppModel::creditTranscriptionsChanged, this,
                               [this] { offerCreditAfterTranscription(); });
}

void ParleyminderAccountModel::applicationBecameActive()
{
    refreshBalance(60);
    showAddCreditIfOwed();
}

// Signs this computer out when the settings still name a former server, because a token from there
// is of no use with the gateway asked now.
void ParleyminderAccountModel::forgetFormerServer()
{
    const std::optional<QString> former = m_session->settings().takeFormerServer();
    if (!former)
        return;
    // A token that only the environment gives isn't this program's to forget.
    const CredentialStore& credentials = m_session->credentials();
    // Without a storage, or with no account token in it, nothing is forgotten and no sign-out is
    // logged.
    if (!credentials.storage || !credentials.storage->exists(Credential::account))
        return;
    m_session->forgetToken();
    m_session->services().log(
        Level::info, QStringLiteral("Signed out of Parleyminder"),
        QStringLiteral("This computer was signed in on %1, which Settings → Models → Server named. "
                       "This version asks %2 only: sign in again there.")
            .arg(*former, m_session->gateway().baseURL().toString()));
}

// Brings the state in line with the token: signed in when there is one, signed out when there is
// none.
void ParleyminderAccountModel::refresh()
{
    const State::Kind kind = m_session->state().kind;
    // A sign-in that awaits its code has no token yet; going on would close the code form, or
    // replace it by an account the user is just leaving.
    if (kind == State::Kind::waiting)
        return;
    if (!m_session->tokenPresent()) {
        // Set only when it changes something; a session already signed out is left alone.
        if (kind == State::Kind::signedIn)
            m_session->setState(State::signedOut());
        return;
    }
    // The address may be missing from the settings. The state is then signed in with an empty
    // address, which email() makes up for from the view.
    m_session->setState(State::signedIn(m_session->settings().accountEmail().value_or(QString())));
    refreshBalance(60);
}

// The signed-in state's address goes first, then that of the last balance view. While a code is
// awaited the state's address is passed over, as it isn't confirmed yet.
QString ParleyminderAccountModel::email() const
{
    const State& state = m_session->state();
    if (state.kind == State::Kind::signedIn && !state.email.isEmpty())
        return state.email;
    const std::optional<ParleyminderGateway::AccountView>& view = m_credit->view();
    if (view && view->email)
        return *view->email;
    return {};
}

// The session's callback for clearing what belonged to the account. The sign-in's drafts aren't
// touched here; a failure, a cancel and a success clear them as each needs.
void ParleyminderAccountModel::forgetParts()
{
    m_credit->forgetPurchase();
    m_session->setState(State::signedOut());
    m_credit->forgetView();
    m_offers->forget();
}

bool ParleyminderAccountModel::canSignIn() const
{
    return m_signIn->canSignIn();
}

bool ParleyminderAccountModel::canConfirm() const
{
    return m_signIn->canConfirm();
}

void ParleyminderAccountModel::signIn()
{
    m_signIn->signIn();
}

void ParleyminderAccountModel::confirmSignIn()
{
    m_signIn->confirmSignIn();
}

void ParleyminderAccountModel::cancelSignIn()
{
    m_signIn->cancelSignIn();
}

void ParleyminderAccountModel::signOut()
{
    m_signIn->signOut();
}

void ParleyminderAccountModel::takeReferral(const std::optional<QString>& code)
{
    m_signIn->takeReferral(code);
}

void ParleyminderAccountModel::refreshBalance(double olderThanSeconds)
{
    m_credit->refreshBalance(olderThanSeconds);
}

void ParleyminderAccountModel::loadBalance(std::function<void(std::optional<ParleyminderGateway::AccountView>)> then)
{
    m_credit->loadBalance(std::move(then));
}

bool ParleyminderAccountModel::isLow() const
{
    return m_credit->isLow();
}

QString ParleyminderAccountModel::balanceSummary(const ParleyminderGateway::AccountView& view) const
{
    return m_credit->balanceSummary(view);
}

std::optional<ModelInfo> ParleyminderAccountModel::audioModel() const
{
    return m_credit->audioModel();
}

std::optional<QString> ParleyminderAccountModel::audio(int pack) const
{
    return m_credit->audio(pack);
}

void ParleyminderAccountModel::buy(int pack)
{
    m_credit->buy(pack);
}

void ParleyminderAccountModel::returnedFromCheckout(const std::optional<QString>& status)
{
    m_credit->returnedFromCheckout(status);
}

void ParleyminderAccountModel::acknowledgePurchase()
{
    m_credit->acknowledgePurchase();
}

void ParleyminderAccountModel::stopWaitingForPurchase()
{
    m_credit->stopWaitingForPurchase();
}

void ParleyminderAccountModel::refreshOffer()
{
    m_offers->refreshOffer();
}

std::optional<QString> ParleyminderAccountModel::grantOffered() const
{
    return m_offers->grantOffered();
}

QString ParleyminderAccountModel::referralAmount() const
{
    return m_offers->referralAmount();
}

void ParleyminderAccountModel::requestInvitation()
{
    m_offers->requestInvitation();
}

void ParleyminderAccountModel::offerCreditAfterTranscription()
{
    m_offers->offerCreditAfterTranscription();
}

void ParleyminderAccountModel::showAddCreditIfOwed()
{
    m_offers->showAddCreditIfOwed();
}

void ParleyminderAccountModel::adoptAccountModels(double available, const QString& event, std::function<void()> done)
{
    m_offers->adoptAccountModels(available, event, std::move(done));
}

bool ParleyminderAccountModel::isLow(double available, std::optional<double> perHour)
{
    return available < (perHour && *perHour > 0 ? *perHour : kLowCredit);
}

QString ParleyminderAccountModel::euros(double amount)
{
    return ModelInfo::Price::money(amount, QStringLiteral("EUR"), 2);
}

// Whole amounts go without decimals: 10.0 equals its rounded value and gets 0, while 2.5 rounds to
// 3 and gets 2.
QString ParleyminderAccountModel::amount(double amount)
{
    return ModelInfo::Price::money(amount, QStringLiteral("EUR"), amount == std::round(amount) ? 0 : 2);
}

// Tells how long a pack lasts at a price per hour. A missing, zero or negative price gives no
// value, which also keeps the division below from dividing by zero.
std::optional<QString> ParleyminderAccountModel::audio(int pack, std::optional<double> perHour)
{
    if (!perHour || *perHour <= 0 || pack <= 0)
        return std::nullopt;
    // Dividing by a double keeps the fraction. 10 euros at 0.28 an hour make 35.71 hours, or about
    // 128,571 seconds; that is over 36,000, so it is rounded to 36 hours, 129,600 seconds. 5 euros
    // at 0.80 make 6.25 hours, 22,500 seconds, which stay as they are.
    double seconds = pack / *perHour * 3600;
    // From ten hours up a pack is told in whole hours.
    if (seconds >= 36000)
        seconds = std::round(seconds / 3600) * 3600;
    return TranscriptionService::format(seconds);
}

// Credit is offered to a known address that hasn't bought a pack and wasn't the one last offered
// to. An empty offeredTo differs from any address, so the first offer passes; signing in with
// another address allows a new one.
bool ParleyminderAccountModel::offersCredit(const QString& email, std::optional<qint64> lastPack,
                                            const std::optional<QString>& offeredTo)
{
    return !email.isEmpty() && !lastPack && offeredTo != email;
}

// Finds the account's counterpart of a chosen model. A Gemini name gets the "google/" prefix, so
// "x" is looked up as "google/x"; names from OpenRouter and the account are looked up unchanged.
ModelChoice ParleyminderAccountModel::accountTranscription(const ModelChoice& choice, const QSet<QString>& offered)
{
    std::optional<QString> candidate;
    switch (choice.route) {
    case Route::gemini: candidate = QStringLiteral("google/") + choice.model; break;
    case Route::openRouter:
    case Route::account: candidate = choice.model; break;
    case Route::anthropic:
    case Route::claudeCode: break;
    }
    // The counterpart counts only if the account offers it. Otherwise, and for the two routes
    // without a candidate, the default model is taken, without being looked up in the offered set.
    if (candidate && offered.contains(*candidate))
        return {Route::account, *candidate};
    return {Route::account, QString::fromLatin1(kDefaultTranscriptionModel)};
}

} // namespace pm
