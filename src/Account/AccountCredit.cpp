/*
 * Reads the account, words what its credit buys and follows a purchase from the payment page to
 * the credit's arrival. Every read goes through load() and applyRead(), which turn the reply into
 * session state, view or error message, whether it was started by startRefresh() or by the
 * purchase poll. Work runs through the session and its continuation updates the members here, so
 * each continuation checks again what may have changed meanwhile. m_refreshTask marks a running
 * refresh and m_purchaseTask a running poll; the two are independent.
 */
#include "Account/AccountCredit.h"

#include "App/AppSettings.h"
#include "Foundation/CaughtError.h"
#include "Foundation/Clock.h"
#include "Models/ModelCatalog.h"
#include "Transcription/TranscriptionService.h"

#include <QCoreApplication>
#include <algorithm>

namespace pm {

namespace {

using Level = ActivityEntry::Level;

} // namespace

// Reads the account unless signed out, already reading, or the view is younger than the given age.
// With 60, a view read 45 seconds ago is kept; with 0 the age isn't looked at.
void AccountCredit::refreshBalance(double olderThanSeconds)
{
    if (m_session.state().kind != State::Kind::signedIn || m_refreshTask)
        return;
    if (olderThanSeconds > 0 && m_view) {
        // An unknown age doesn't count as fresh, so it leads to a read.
        const std::optional<double> since = m_session.age(m_refreshedAt);
        if (since && *since < olderThanSeconds)
            return;
    }
    startRefresh();
}

// Unlike refreshBalance(), this checks neither sign-in nor age: the caller is answered when the
// running read, or the one started here, ends.
void AccountCredit::loadBalance(std::function<void(std::optional<AccountView>)> then)
{
    // Taken before startRefresh() fills m_refreshTask; afterwards a starter would look like one
    // that joined.
    const bool joins = m_refreshTask.has_value();
    if (!joins)
        startRefresh();
    m_refreshWaiters.append({joins, std::move(then)});
}

void AccountCredit::startRefresh()
{
    m_session.publish(m_isRefreshing, true, &ParleyminderAccountModel::isRefreshingChanged);
    m_refreshTask.emplace();
    load(*m_refreshTask, [this](std::optional<AccountView> view) {
        // The task is cleared before the waiters are called, so one of them may start the next
        // read.
        m_refreshTask.reset();
        m_session.publish(m_isRefreshing, false, &ParleyminderAccountModel::isRefreshingChanged);
        // The list is emptied first: a waiter that calls loadBalance() adds to a new list, not to
        // the one being walked.
        const auto waiters = std::exchange(m_refreshWaiters, {});
        for (const RefreshWaiter& waiter : waiters) {
            // After a failure the caller that started the read gets none, while one that joined
            // gets the last view, which can itself be none.
            if (view || !waiter.joined)
                waiter.then(view);
            else
                waiter.then(m_view);
        }
    });
}

void AccountCredit::load(const std::stop_source& stop, std::function<void(std::optional<AccountView>)> then)
{
    // The work captures copies and not this, as it runs away from the main thread. A missing token
    // is a value holding none, which applyRead() tells apart from an error.
    m_session.run<std::optional<AccountView>>(
        stop,
        [gateway = m_session.gateway(), credentials = m_session.credentials(),
         signedOut = m_session.signedOutEnvironmentToken()] {
            const std::optional<Token> token = AccountSession::readToken(credentials, signedOut);
            return token ? std::optional(gateway.account(token->value)) : std::nullopt;
        },
        [this, then = std::move(then)](AccountReply<std::optional<AccountView>> reply) { then(applyRead(reply)); });
}

// The reply has two layers: no outer value is an error, an outer value without an inner one means
// no token was found, and both together are the account as read.
std::optional<AccountCredit::AccountView>
AccountCredit::applyRead(const AccountReply<std::optional<AccountView>>& reply)
{
    if (reply.value) {
        if (!*reply.value) {
            m_session.setState(State::signedOut());
            return std::nullopt;
        }
        // An answer that arrives after a sign-out is dropped.
        if (m_session.state().kind != State::Kind::signedIn)
            return std::nullopt;
        // Set on success only, so a failed read doesn't make the old view count as fresh.
        m_refreshedAt = m_session.services().clock->now();
        m_session.publish(m_view, *reply.value, &ParleyminderAccountModel::viewChanged);
        m_session.setErrorMessage(std::nullopt);
        return *reply.value;
    }
    // A cancelled read changes neither the state nor the message.
    if (CaughtError::isCancellation(reply.error))
        return std::nullopt;
    if (AccountFailure::isSignedOut(reply.error)) {
        m_session.unrecognizedSignIn();
        return std::nullopt;
    }
    // The last view stays shown beside the message.
    m_session.setErrorMessage(std::optional(CaughtError::description(reply.error)));
    return std::nullopt;
}

// Without a view nothing is known to be low, so the answer is false. A model without a known price
// passes none on, and the static isLow() decides.
bool AccountCredit::isLow() const
{
    if (m_session.state().kind != State::Kind::signedIn || !m_view)
        return false;
    const std::optional<ModelInfo> model = audioModel();
    return ParleyminderAccountModel::isLow(m_view->available,
                                           model ? model->price.perHourOfAudio : std::nullopt);
}

// The model whose price turns credit into hours: the chosen one if it runs through the account,
// otherwise the default. A choice on another route has no bearing on what the credit buys.
std::optional<ModelInfo> AccountCredit::audioModel() const
{
    QString id = QString::fromLatin1(ParleyminderAccountModel::kDefaultTranscriptionModel);
    const AppSettings& settings = m_session.settings();
    if (settings.transcriptionModel().route == Route::account)
        id = settings.transcriptionModel().model;
    return m_session.catalog().info({Route::account, id}, Capability::transcription);
}

std::optional<QString> AccountCredit::audio(int pack) const
{
    const std::optional<ModelInfo> model = audioModel();
    return ParleyminderAccountModel::audio(pack, model ? model->price.perHourOfAudio : std::nullopt);
}

// Adds the audio the credit buys when a price is known: for the one model first, else as a range
// over the listed models, else the amount alone. Without credit no duration is given.
QString AccountCredit::balanceSummary(const AccountView& view) const
{
    const QString left = ParleyminderAccountModel::euros(view.available);
    if (view.available > 0) {
        const std::optional<ModelInfo> model = audioModel();
        if (model && model->price.perHourOfAudio && *model->price.perHourOfAudio > 0) {
            //: The account's balance and the audio it transcribes: %1 = an amount ("€4.20"), %2 = a duration ("28 h")
            return QCoreApplication::translate("ParleyminderAccountModel", "%1 left · %2 of audio")
                .arg(left, TranscriptionService::format(view.available / *model->price.perHourOfAudio * 3600));
        }
        QList<double> prices;
        for (const ModelInfo& listed : m_session.catalog().models(Route::account, Capability::transcription)) {
            // Prices of zero or none are left out, since they are divided by below.
            if (listed.price.perHourOfAudio && *listed.price.perHourOfAudio > 0)
                prices.append(*listed.price.perHourOfAudio);
        }
        if (!prices.isEmpty()) {
            const auto [cheapest, dearest] = std::minmax_element(prices.cbegin(), prices.cend());
            // The dearest model gives the shorter duration. With €4.20 and prices of 0.15 and
            // 0.60, the range runs from 7 to 28 hours.
            const QString shorter = TranscriptionService::format(view.available / *dearest * 3600);
            const QString longer = TranscriptionService::format(view.available / *cheapest * 3600);
            // Compared as worded, so one price, or prices that format alike, don't give a range
            // with two equal ends.
            if (shorter == longer) {
                return QCoreApplication::translate("ParleyminderAccountModel", "%1 left · %2 of audio")
                    .arg(left, shorter);
            }
            //: The account's balance and the audio it transcribes, with the dearest and the cheapest model: %1 = an amount ("€4.20"), %2 and %3 = durations ("3 h 10 min", "28 h")
            return QCoreApplication::translate("ParleyminderAccountModel", "%1 left · %2 to %3 of audio")
                .arg(left, shorter, longer);
        }
    }
    //: The account's balance: %1 = an amount ("€4.20")
    return QCoreApplication::translate("ParleyminderAccountModel", "%1 left").arg(left);
}

// Asks for a payment page, opens it and, if the checkout names a session, waits for its credit.
// The opening pack is set before the request and blocks further calls until the reply.
void AccountCredit::buy(int pack)
{
    // One page is asked for at a time.
    if (m_openingPack)
        return;
    m_session.setErrorMessage(std::nullopt);
    setOpeningPack(std::optional(pack));
    using Checkout = ParleyminderGateway::Checkout;
    m_session.run<std::optional<Checkout>>(
        std::stop_source(),
        [gateway = m_session.gateway(), credentials = m_session.credentials(),
         signedOut = m_session.signedOutEnvironmentToken(), pack] {
            const std::optional<Token> token = AccountSession::readToken(credentials, signedOut);
            return token ? std::optional(gateway.checkout(token->value, pack)) : std::nullopt;
        },
        [this, pack](AccountReply<std::optional<Checkout>> reply) {
            if (reply.value && !*reply.value) {
                m_session.setState(State::signedOut());
            } else if (reply.value) {
                const Checkout& checkout = **reply.value;
                m_session.services().log(Level::info, QStringLiteral("Buying €%1 of Parleyminder credit").arg(pack),
                                        QStringLiteral("Stripe's page is opening in the browser"));
                m_session.services().open(checkout.url);
                if (checkout.session)
                    waitForPurchase(*checkout.session, pack);
            } else if (AccountFailure::isSignedOut(reply.error)) {
                m_session.unrecognizedSignIn();
            } else {
                const QString description = CaughtError::description(reply.error);
                m_session.setErrorMessage(description);
                m_session.services().log(Level::error, QStringLiteral("The payment page couldn't be opened"),
                                        description);
            }
            // Reached after every outcome; without it a failed request would block all later
            // purchases.
            setOpeningPack(std::optional<int>());
        });
}

// Adds the checkout to those already awaited and starts a new poll over all of them, with a new
// deadline. An earlier page left open can therefore still be recognized.
void AccountCredit::waitForPurchase(const QString& session, int pack)
{
    m_checkouts.insert(session, pack);
    setPurchase(Purchase::waiting(pack));
    // The old poll's continuations hold copies of its stop source, which share one stop state, so
    // they notice the stop even after the member is replaced.
    if (m_purchaseTask)
        m_purchaseTask->request_stop();
    m_purchaseTask.emplace();
    // The wait is in seconds and the clock takes milliseconds: 1.5 becomes 1500.
    pollPurchase(*m_purchaseTask,
                 m_session.services().clock->now().addMSecs(qint64(m_session.services().purchaseWait * 1000)));
}

// One round: sleep on a worker, read the account, look for an awaited checkout, then call itself
// again. It ends on a match, a stop, a sign-out or the deadline.
void AccountCredit::pollPurchase(const std::stop_source& poll, const QDateTime& deadline)
{
    if (m_session.services().clock->now() >= deadline) {
        // A stopped poll must leave the members alone, as they may already belong to the poll that
        // replaced it.
        if (poll.stop_requested())
            return;
        // Silent: the page stays valid, and a later read still shows the credit.
        m_checkouts.clear();
        m_purchaseTask.reset();
        setPurchase(Purchase::none());
        return;
    }
    // The floor of 0.01 seconds keeps a zero or negative interval from turning the poll into a
    // loop without pause.
    m_session.run<bool>(
        poll,
        [clock = m_session.services().clock, seconds = std::max(m_session.services().purchasePoll, 0.01)] {
            try {
                clock->sleep(seconds);
            } catch (const CancellationError&) {
                // A cancel ends the poll below.
            }
            return true;
        },
        [this, poll, deadline](AccountReply<bool>) {
            if (poll.stop_requested())
                return;
            load(poll, [this, poll, deadline](std::optional<AccountView> view) {
                // Checked again because the read took time too. A read that merely failed gives no
                // view and the poll goes on.
                if (poll.stop_requested() || m_session.state().kind != State::Kind::signedIn)
                    return;
                if (view) {
                    for (auto checkout = m_checkouts.cbegin(); checkout != m_checkouts.cend(); ++checkout) {
                        if (view->holdsPurchase(checkout.key())) {
                            // creditArrived() clears m_checkouts, which ends the iterator's
                            // validity. The pack is passed by value, and the return must follow at
                            // once.
                            creditArrived(checkout.value(), *view);
                            return;
                        }
                    }
                }
                pollPurchase(poll, deadline);
            });
        });
}

// Ends the wait, then shows and logs the purchase, and last lets the model adopt the account's
// models. The log names the balance, while the adoption gets the available amount.
void AccountCredit::creditArrived(int pack, const AccountView& view)
{
    m_checkouts.clear();
    m_purchaseTask.reset();
    setPurchase(Purchase::added(pack));
    const QString message = QStringLiteral("€%1 of Parleyminder credit was added").arg(pack);
    m_session.services().log(Level::success, message,
                            QStringLiteral("The balance is ") + ParleyminderAccountModel::euros(view.balance));
    m_model.adoptAccountModels(view.available, message);
}

// "done" only refreshes the view at once; the running poll still matches the checkout. "cancelled"
// ends the wait, and any other status or none changes nothing.
void AccountCredit::returnedFromCheckout(const std::optional<QString>& status)
{
    if (status == QLatin1String("done"))
        refreshBalance(0);
    else if (status == QLatin1String("cancelled"))
        stopWaitingForPurchase();
}

void AccountCredit::acknowledgePurchase()
{
    // Only an added purchase is cleared; one still awaited stays.
    if (m_purchase.kind == Purchase::Kind::added)
        setPurchase(Purchase::none());
}

void AccountCredit::stopWaitingForPurchase()
{
    // The stop comes before the reset: afterwards the source is no longer reachable here, and a
    // pending round would carry on.
    if (m_purchaseTask)
        m_purchaseTask->request_stop();
    m_purchaseTask.reset();
    m_checkouts.clear();
    setPurchase(Purchase::none());
}

// The task stays set until the reply arrives, so no second read starts in between and the waiters
// are still answered.
void AccountCredit::stopRefresh()
{
    if (m_refreshTask)
        m_refreshTask->request_stop();
}

void AccountCredit::forgetPurchase()
{
    stopWaitingForPurchase();
    // Without a time the age is unknown, so refreshBalance() doesn't skip the next read.
    m_refreshedAt.reset();
}

void AccountCredit::forgetView()
{
    m_session.publish(m_view, std::optional<AccountView>(), &ParleyminderAccountModel::viewChanged);
}

void AccountCredit::setPurchase(const Purchase& purchase)
{
    m_session.publish(m_purchase, purchase, &ParleyminderAccountModel::purchaseChanged);
}

void AccountCredit::setOpeningPack(std::optional<int> pack)
{
    m_session.publish(m_openingPack, pack, &ParleyminderAccountModel::openingPackChanged);
}

} // namespace pm
