/*
 * Holds the browser's choices and finds the routes that are ready. The setters go through
 * publish(), which emits changed() only for a new value, so a control that writes back what it was
 * just given starts no loop. The route check works on a factory of its own in the background and
 * hands its result to a second function, which stores it and emits changed().
 */
#include "UI/ModelBrowserState.h"

#include "Core/ParleyminderAddresses.h"
#include "Models/KeychainStorage.h"
#include "Models/SpeechModelTable.h"
#include "Network/CurlTransport.h"
#include "Transcription/SpeechOptionRefusals.h"

namespace pm {

ModelBrowserState::ModelBrowserState(MakeFactory makeFactory, QObject* parent)
    : QObject(parent)
    , m_makeFactory(std::move(makeFactory))
{
}

EngineFactory ModelBrowserState::routeCheckFactory(const QString& claudePath)
{
    EngineFactory factory;
    factory.credentials = {std::make_shared<KeychainStorage>(), CredentialStore::processEnvironment()};
    factory.claudePath = claudePath;
    factory.transport = CurlTransport::sharedTransport();
    factory.pacing = HTTPPacing::engines();
    factory.speechTable = SpeechModelTable::empty();
    factory.speechRefusals = &SpeechOptionRefusals::standard();
    factory.openRouterRegion = OpenRouterAPI::Region::global;
    factory.gatewayAddress = ParleyminderAddresses::apiAddress();
    return factory;
}

QList<Route> ModelBrowserState::readyRoutes(const EngineFactory& factory, Capability capability)
{
    QList<Route> ready;
    for (const Route route : allCases<Route>()) {
        // Any readiness other than ready leaves the route out, whatever the reason.
        if (factory.readiness({route, QString()}, capability).kind == EngineFactory::Readiness::Kind::ready)
            ready.append(route);
    }
    return ready;
}

void ModelBrowserState::setSearch(const QString& search)
{
    publish(m_search, search);
}

void ModelBrowserState::setScope(std::optional<Route> scope)
{
    publish(m_scope, scope);
}

void ModelBrowserState::setZeroRetentionOnly(bool on)
{
    publish(m_zeroRetentionOnly, on);
}

void ModelBrowserState::setSpeakersOnly(bool on)
{
    publish(m_speakersOnly, on);
}

void ModelBrowserState::setSelection(const std::optional<ModelChoice>& selection)
{
    publish(m_selection, selection);
}

void ModelBrowserState::findConnectedRoutes(Capability capability, const QString& claudePath)
{
    // The capture calls m_makeFactory here, before the work starts. The background function holds
    // only that factory and the capability, never this object, so it can't touch the state from
    // its thread.
    m_routeCheck.start<QList<Route>>(
        [factory = m_makeFactory(claudePath), capability](const std::stop_token&) {
            return readyRoutes(factory, capability);
        },
        [this](QList<Route> routes) {
            // An empty list is a result too: it means no route is ready, while none means the
            // check hasn't ended. changed() is sent here even if a repeated check finds the same
            // routes.
            m_connectedRoutes = std::move(routes);
            Q_EMIT changed();
        });
}

} // namespace pm
