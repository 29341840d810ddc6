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
        if (factory.readiness({route, QString()}, capability).kind == EngineFactory::Readiness::Kind::ready)
            ready.append(route);
    }
    return ready;
}

void ModelBrowserState::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
}

void ModelBrowserState::setScope(std::optional<Route> scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT scopeChanged();
}

void ModelBrowserState::setZeroRetentionOnly(bool on)
{
    if (on == m_zeroRetentionOnly)
        return;
    m_zeroRetentionOnly = on;
    Q_EMIT zeroRetentionOnlyChanged();
}

void ModelBrowserState::setSpeakersOnly(bool on)
{
    if (on == m_speakersOnly)
        return;
    m_speakersOnly = on;
    Q_EMIT speakersOnlyChanged();
}

void ModelBrowserState::setSelection(const std::optional<ModelChoice>& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void ModelBrowserState::findConnectedRoutes(Capability capability, const QString& claudePath)
{
    m_routeCheck.start<QList<Route>>(
        [factory = m_makeFactory(claudePath), capability](const std::stop_token&) {
            return readyRoutes(factory, capability);
        },
        [this](QList<Route> routes) {
            m_connectedRoutes = std::move(routes);
            Q_EMIT connectedRoutesChanged();
        });
}

} // namespace pm
