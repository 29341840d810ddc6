#include "Account/ParleyminderAccountModel.h"

#include "Account/AccountCredit.h"
#include "Account/AccountMenuItems.h"
#include "Account/AccountOffer.h"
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

ParleyminderAccountModel::Services ParleyminderAccountModel::Services::standard(AppWindows& windows)
{
    Services services;
    services.open = [](const QUrl& page) { QDesktopServices::openUrl(page); };
    services.showAddCredit = [&windows] {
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

ParleyminderAccountModel::ParleyminderAccountModel(ParleyminderGateway gateway, CredentialStore credentials,
                                                   ModelCatalog& catalog, Services services, QObject* parent)
    : QObject(parent)
    , m_gateway(std::move(gateway))
    , m_credentials(std::move(credentials))
    , m_catalog(catalog)
    , m_services(std::move(services))
    , m_signIn(std::make_unique<AccountSignIn>(*this))
    , m_credit(std::make_unique<AccountCredit>(*this))
    , m_offers(std::make_unique<AccountOffer>(*this))
{
    if (!m_services.clock)
        m_services.clock = &Clock::system();
}

ParleyminderAccountModel::~ParleyminderAccountModel()
{
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
}

std::optional<ParleyminderAccountModel::Token>
ParleyminderAccountModel::readToken(const CredentialStore& credentials,
                                    const std::optional<QString>& signedOutEnvironment)
{
    const std::optional<CredentialStore::Secret> secret = credentials.secret(Credential::account);
    if (!secret)
        return std::nullopt;
    const bool fromEnvironment = secret->source == CredentialStore::Source::environment;
    if (fromEnvironment && signedOutEnvironment == secret->value)
        return std::nullopt;
    return Token{secret->value, fromEnvironment};
}

bool ParleyminderAccountModel::tokenPresent() const
{
    if (m_credentials.storage && m_credentials.storage->exists(Credential::account))
        return true;
    const std::optional<QString> environment = m_credentials.environmentKey(Credential::account);
    return environment && environment != m_signedOutEnvironmentToken;
}

AccountActions ParleyminderAccountModel::actions()
{
    AccountActions actions;
    actions.returnedFromCheckout = [this](const std::optional<QString>& status) { returnedFromCheckout(status); };
    actions.takeReferral = [this](const std::optional<QString>& code) { takeReferral(code); };
    actions.creditLine = [this] { return AccountMenuItems::creditLine(*this); };
    actions.followChanges = [this](QObject* context, std::function<void()> changed) {
        connect(this, &ParleyminderAccountModel::changed, context, std::move(changed));
    };
    return actions;
}

void ParleyminderAccountModel::setEmailDraft(const QString& text)
{
    publish(m_emailDraft, text, &ParleyminderAccountModel::emailDraftChanged);
}

void ParleyminderAccountModel::setReferralDraft(const QString& text)
{
    publish(m_referralDraft, text, &ParleyminderAccountModel::referralDraftChanged);
}

void ParleyminderAccountModel::setCodeDraft(const QString& text)
{
    publish(m_codeDraft, text, &ParleyminderAccountModel::codeDraftChanged);
}

void ParleyminderAccountModel::start(AppSettings& settings, AppModel& model)
{
    forgetFormerServer(settings);
    refresh(settings);
    refreshOffer();

    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_subscriptions << connect(application, &QGuiApplication::applicationStateChanged, this,
                                   [this](Qt::ApplicationState state) {
                                       if (state == Qt::ApplicationActive)
                                           applicationBecameActive();
                                   });
    }

    const auto endedTranscriptions = [&model] {
        int count = 0;
        for (const AppModel::TranscriptionState& state : model.transcriptions())
            count += state.hasEnded() ? 1 : 0;
        return count;
    };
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
        if (count == m_endedTranscriptions)
            return;
        m_endedTranscriptions = count;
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

void ParleyminderAccountModel::forgetFormerServer(AppSettings& settings)
{
    const std::optional<QString> former = settings.takeFormerServer();
    if (!former)
        return;
    m_settings = &settings;
    // A token that only the environment gives isn't this program's to forget.
    if (!m_credentials.storage || !m_credentials.storage->exists(Credential::account))
        return;
    forgetToken();
    m_services.log(Level::info, QStringLiteral("Signed out of Parleyminder"),
                   QStringLiteral("This computer was signed in on %1, which Settings → Models → Server named. "
                                  "This version asks %2 only: sign in again there.")
                       .arg(*former, m_gateway.baseURL().toString()));
}

void ParleyminderAccountModel::refresh(AppSettings& settings)
{
    m_settings = &settings;
    if (m_state.kind == State::Kind::waiting)
        return;
    if (!tokenPresent()) {
        if (m_state.kind == State::Kind::signedIn)
            publish(m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
        return;
    }
    publish(m_state, State::signedIn(settings.accountEmail().value_or(QString())),
            &ParleyminderAccountModel::stateChanged);
    refreshBalance(60);
}

QString ParleyminderAccountModel::email() const
{
    if (m_state.kind == State::Kind::signedIn && !m_state.email.isEmpty())
        return m_state.email;
    if (m_view && m_view->email)
        return *m_view->email;
    return {};
}

void ParleyminderAccountModel::forgetToken()
{
    if (m_credentials.storage) {
        try {
            m_credentials.storage->write(std::nullopt, Credential::account);
        } catch (const std::exception&) {
            // Removing never fails visibly: the next read finds what is left.
        }
    }
    if (m_settings)
        m_settings->setAccountEmail(std::nullopt);
    m_credit->forget();
    publish(m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
    publish(m_view, std::optional<ParleyminderGateway::AccountView>(), &ParleyminderAccountModel::viewChanged);
    publish(m_invitation, Invitation::none(), &ParleyminderAccountModel::invitationChanged);
    m_offers->forget();
}

void ParleyminderAccountModel::unrecognizedSignIn()
{
    forgetToken();
    publish(m_errorMessage,
            std::optional(QCoreApplication::translate("ParleyminderAccountModel",
                                                      "Parleyminder doesn't recognize this computer's sign-in any "
                                                      "more. Sign in again in Settings → Models.")),
            &ParleyminderAccountModel::errorMessageChanged);
}

std::optional<double> ParleyminderAccountModel::age(const std::optional<QDateTime>& since) const
{
    if (!since)
        return std::nullopt;
    const double seconds = double(since->msecsTo(m_services.clock->now())) / 1000.0;
    if (seconds < 0)
        return std::nullopt;
    return seconds;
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

QString ParleyminderAccountModel::amount(double amount)
{
    return ModelInfo::Price::money(amount, QStringLiteral("EUR"), amount == std::round(amount) ? 0 : 2);
}

std::optional<QString> ParleyminderAccountModel::audio(int pack, std::optional<double> perHour)
{
    if (!perHour || *perHour <= 0 || pack <= 0)
        return std::nullopt;
    double seconds = pack / *perHour * 3600;
    // From ten hours up a pack is told in whole hours.
    if (seconds >= 36000)
        seconds = std::round(seconds / 3600) * 3600;
    return TranscriptionService::format(seconds);
}

bool ParleyminderAccountModel::offersCredit(const QString& email, std::optional<qint64> lastPack,
                                            const std::optional<QString>& offeredTo)
{
    return !email.isEmpty() && !lastPack && offeredTo != email;
}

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
    if (candidate && offered.contains(*candidate))
        return {Route::account, *candidate};
    return {Route::account, QString::fromLatin1(kDefaultTranscriptionModel)};
}

} // namespace pm
