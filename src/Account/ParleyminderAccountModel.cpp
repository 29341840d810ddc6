#include "Account/ParleyminderAccountModel.h"

#include "Account/AccountMenuItems.h"
#include "Activity/ActivityLog.h"
#include "Analysis/ClaudeCode.h"
#include "App/AppModel.h"
#include "App/AppSettings.h"
#include "App/AppWindows.h"
#include "Foundation/Cancellation.h"
#include "Foundation/CaughtError.h"
#include "Foundation/Clock.h"
#include "Foundation/Graphemes.h"
#include "Models/SecretStorage.h"
#include "Models/ModelCatalog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>

namespace pm {

namespace {

using Level = ActivityEntry::Level;

// Characters as the user sees them: a code of accented letters or emoji is not cut shorter.
constexpr qsizetype kLongestReferral = 32;

QString signInFailed()
{
    return QStringLiteral("Signing in to Parleyminder failed");
}

} // namespace

QString ParleyminderAccountModel::SignInExpired::localizedDescription() const
{
    return QCoreApplication::translate(
        "ParleyminderAccountModel",
        "The code expired before it was typed, or too many wrong codes were tried. Try Sign In… again.");
}

ParleyminderAccountModel::Services ParleyminderAccountModel::Services::standard(const AppWindows& windows)
{
    Services services;
    services.open = [](const QUrl& page) { QDesktopServices::openUrl(page); };
    services.showAddCredit = [&windows] {
        if (windows.showMainWindow)
            windows.showMainWindow();
        if (windows.showAccountSheet)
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

bool ParleyminderAccountModel::canSignIn() const
{
    return m_state.kind == State::Kind::signedOut && m_emailDraft.contains(QLatin1Char('@')) && !m_signInTask;
}

bool ParleyminderAccountModel::canConfirm() const
{
    return m_state.kind == State::Kind::waiting && m_pending && !m_signInTask
        && ParleyminderGateway::digits(m_codeDraft).size() == 6;
}

QString ParleyminderAccountModel::email() const
{
    if (m_state.kind == State::Kind::signedIn && !m_state.email.isEmpty())
        return m_state.email;
    if (m_view && m_view->email)
        return *m_view->email;
    return {};
}

void ParleyminderAccountModel::signIn()
{
    const QString address = m_emailDraft.trimmed().toLower();
    if (!canSignIn() || !address.contains(QLatin1Char('@')))
        return;
    publish(m_errorMessage, std::optional<QString>(), &ParleyminderAccountModel::errorMessageChanged);
    setCodeDraft({});
    publish(m_pending, std::optional<ParleyminderGateway::PendingSignIn>(), &ParleyminderAccountModel::pendingChanged);
    publish(m_state, State::waiting(address), &ParleyminderAccountModel::stateChanged);
    const QString referral = m_referralDraft.trimmed();
    m_services.log(Level::info, QStringLiteral("Signing in to Parleyminder"),
                   QStringLiteral("A code is being sent to ") + address);
    m_signInTask.emplace();
    run<ParleyminderGateway::PendingSignIn>(
        *m_signInTask,
        [gateway = m_gateway, address, referral] {
            return gateway.startSignIn(address, ParleyminderGateway::computerLabel(), referral);
        },
        [this](AccountReply<ParleyminderGateway::PendingSignIn> attempt) {
            m_signInTask.reset();
            if (attempt.value) {
                // After a cancel the answer is dropped.
                if (m_state.kind == State::Kind::waiting)
                    publish(m_pending, attempt.value, &ParleyminderAccountModel::pendingChanged);
            } else if (!CaughtError::isCancellation(attempt.error)) {
                publish(m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
                const QString description = CaughtError::description(attempt.error);
                publish(m_errorMessage, std::optional(description), &ParleyminderAccountModel::errorMessageChanged);
                m_services.log(Level::error, signInFailed(), description);
            }
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void ParleyminderAccountModel::confirmSignIn()
{
    if (!canConfirm())
        return;
    publish(m_errorMessage, std::optional<QString>(), &ParleyminderAccountModel::errorMessageChanged);
    const QString code = ParleyminderGateway::digits(m_codeDraft);
    m_signInTask.emplace();
    run<ParleyminderGateway::SignInConfirmation>(
        *m_signInTask,
        [gateway = m_gateway, credentials = m_credentials, pending = *m_pending, code] {
            ParleyminderGateway::SignInConfirmation confirmation = gateway.confirmSignIn(pending, code);
            if (confirmation.kind == ParleyminderGateway::SignInConfirmation::Kind::signedIn) {
                // A sign-in cancelled meanwhile leaves no token behind.
                Cancellation::check();
                credentials.storage->write(confirmation.token, Credential::account);
            }
            return confirmation;
        },
        [this](AccountReply<ParleyminderGateway::SignInConfirmation> attempt) {
            if (!attempt.value) {
                m_signInTask.reset();
                if (!CaughtError::isCancellation(attempt.error))
                    failSignIn(CaughtError::description(attempt.error));
                Q_EMIT changed();
                return;
            }
            finishConfirmation(*attempt.value);
        });
    Q_EMIT changed();
}

void ParleyminderAccountModel::finishConfirmation(const ParleyminderGateway::SignInConfirmation& confirmation)
{
    using Kind = ParleyminderGateway::SignInConfirmation::Kind;
    if (confirmation.kind == Kind::wrongCode && confirmation.attemptsLeft > 0) {
        m_signInTask.reset();
        setCodeDraft({});
        //: %n = how many codes can still be tried
        const QString message = QCoreApplication::translate("ParleyminderAccountModel",
                                                            "That code isn't right. Tries left: %n.", nullptr,
                                                            confirmation.attemptsLeft);
        publish(m_errorMessage, std::optional(message), &ParleyminderAccountModel::errorMessageChanged);
        m_services.log(Level::warning, QStringLiteral("The Parleyminder sign-in code isn't right"),
                       QStringLiteral("%1 tries left").arg(confirmation.attemptsLeft));
        Q_EMIT changed();
        return;
    }
    if (confirmation.kind != Kind::signedIn) {
        m_signInTask.reset();
        failSignIn(SignInExpired().localizedDescription());
        Q_EMIT changed();
        return;
    }
    // Cancelled after the token was saved: the sign-in is undone, as the user asked.
    if (m_state.kind != State::Kind::waiting) {
        run<bool>(
            std::stop_source(),
            [credentials = m_credentials] {
                credentials.storage->write(std::nullopt, Credential::account);
                return true;
            },
            [this](AccountReply<bool>) {
                m_signInTask.reset();
                Q_EMIT changed();
            });
        return;
    }
    signedInWith(confirmation.email.isEmpty() ? m_state.email : confirmation.email);
}

void ParleyminderAccountModel::signedInWith(const QString& address)
{
    if (m_settings)
        m_settings->setAccountEmail(address);
    setReferralDraft({});
    setCodeDraft({});
    publish(m_pending, std::optional<ParleyminderGateway::PendingSignIn>(), &ParleyminderAccountModel::pendingChanged);
    publish(m_state, State::signedIn(address), &ParleyminderAccountModel::stateChanged);
    m_services.log(Level::info, QStringLiteral("Signed in to Parleyminder"),
                   QStringLiteral("This computer's token is saved in the keyring"));
    if (m_services.signedIn)
        m_services.signedIn();
    loadBalance([this](std::optional<ParleyminderGateway::AccountView> view) {
        adoptAccountModels(view ? view->available : 0.0, QStringLiteral("Signed in to Parleyminder"), [this] {
            m_signInTask.reset();
            Q_EMIT changed();
        });
    });
}

void ParleyminderAccountModel::failSignIn(const QString& description)
{
    publish(m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
    setCodeDraft({});
    publish(m_pending, std::optional<ParleyminderGateway::PendingSignIn>(), &ParleyminderAccountModel::pendingChanged);
    publish(m_errorMessage, std::optional(description), &ParleyminderAccountModel::errorMessageChanged);
    m_services.log(Level::error, signInFailed(), description);
}

void ParleyminderAccountModel::cancelSignIn()
{
    if (m_state.kind != State::Kind::waiting)
        return;
    // The handle stays until the worker has ended: no second sign-in starts meanwhile.
    if (m_signInTask)
        m_signInTask->request_stop();
    publish(m_pending, std::optional<ParleyminderGateway::PendingSignIn>(), &ParleyminderAccountModel::pendingChanged);
    setCodeDraft({});
    publish(m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
    m_services.log(Level::info, QStringLiteral("Signing in to Parleyminder was cancelled"), std::nullopt);
}

void ParleyminderAccountModel::signOut()
{
    if (m_refreshTask)
        m_refreshTask->request_stop();
    const std::optional<QString> signedOut = m_signedOutEnvironmentToken;
    run<std::optional<Token>>(
        std::stop_source(),
        [gateway = m_gateway, credentials = m_credentials, signedOut] {
            std::optional<Token> token = readToken(credentials, signedOut);
            if (token)
                gateway.signOut(token->value);
            return token;
        },
        [this, signedOut](AccountReply<std::optional<Token>> attempt) {
            // The token read never throws, so a failure is the gateway's: read it again for
            // what is left to forget.
            const std::optional<Token> token =
                attempt.value ? *attempt.value : readToken(m_credentials, signedOut);
            forgotOnSignOut(token, attempt.error);
        });
}

void ParleyminderAccountModel::forgotOnSignOut(const std::optional<Token>& token, const std::exception_ptr& failure)
{
    if (token && token->fromEnvironment)
        m_signedOutEnvironmentToken = token->value;
    forgetToken();
    QString details = !token  ? QStringLiteral("This computer's token is forgotten")
                      : failure ? QStringLiteral("This computer's token is forgotten; Parleyminder's server "
                                                 "couldn't be told: ")
                                      + CaughtError::description(failure)
                                : QStringLiteral("This computer's token is revoked and forgotten");
    if (token && token->fromEnvironment)
        details += QStringLiteral("\nPARLEYMINDER_ACCOUNT_TOKEN still holds it: remove it from the environment");
    m_services.log(Level::info, QStringLiteral("Signed out of Parleyminder"), details);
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
    stopWaitingForPurchase();
    publish(m_state, State::signedOut(), &ParleyminderAccountModel::stateChanged);
    publish(m_view, std::optional<ParleyminderGateway::AccountView>(), &ParleyminderAccountModel::viewChanged);
    m_refreshedAt.reset();
    publish(m_invitation, Invitation::none(), &ParleyminderAccountModel::invitationChanged);
    m_owesAddCredit = false;
}

void ParleyminderAccountModel::takeReferral(const std::optional<QString>& code)
{
    if (m_state.kind != State::Kind::signedOut || !code)
        return;
    const QString trimmed = code->trimmed();
    const qsizetype characters = Graphemes::count(trimmed);
    if (characters < 1 || characters > kLongestReferral)
        return;
    setReferralDraft(trimmed);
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

} // namespace pm
