#pragma once
// Which models each route offers for transcription and for prompts: the lists on disk (the
// cache, else the resource copies) read into model values and published together, kept fresh
// by background downloads of exactly the stale lists a caller is about to show; with names,
// picker labels, region notes and recommended models. Owns the downloads running for it: at
// its end they are cancelled and joined. Main thread only; each download runs on a thread of
// its own over copies of the store, transport and credentials.

#include "Core/ActivityEntry.h"
#include "Foundation/BackgroundWork.h"
#include "Models/Capability.h"
#include "Models/CatalogRefreshOptions.h"
#include "Models/CredentialStore.h"
#include "Models/ModelCatalogStore.h"
#include "Models/ModelChoice.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class HTTPTransport;

class ModelCatalog : public QObject {
    Q_OBJECT

public:
    using Region = OpenRouterAPI::Region;
    using ModelList = OpenRouterAPI::ModelList;
    using File = ModelCatalogStore::File;
    // Downloads one file with the store and transport it is given; true when it replaced the file.
    using Download = std::function<bool(const ModelCatalogStore& store, const std::shared_ptr<HTTPTransport>& transport)>;

    // Over the standard store, the shared transport, the build's update feed when it is https,
    // and the keyring with the process environment.
    static ModelCatalog& shared();

    // Reads the Global region's lists from disk; asks nothing over the network.
    ModelCatalog(ModelCatalogStore store, std::shared_ptr<HTTPTransport> transport, std::optional<QUrl> updateFeedURL,
                 CredentialStore credentials, ActivityLogFunction log = defaultLog(), QObject* parent = nullptr);
    ~ModelCatalog() override;

    static ActivityLogFunction defaultLog();
    // The routes whose text models are listed with the user's own key, in order.
    static QList<Route> keyListedRoutes();
    static QStringList claudeCodeModels();
    // Gemini's own transcription model, offered without a list.
    static constexpr char kGeminiTranscriptionModel[] = "gemini-3.5-transcribe";
    // The OpenRouter-shaped list that serves a capability.
    static ModelList listOf(Capability capability);

    const SpeechModelTable& speechTable() const { return m_speechTable; }
    Region region() const { return m_region; }
    QList<ModelInfo> openRouterModels(ModelList list) const { return m_openRouterModels.value(list); }
    bool zeroRetentionKnown() const { return m_zeroRetentionKnown; }
    QList<ModelInfo> keyListedModels(Route route) const { return m_keyListedModels.value(route); }
    QList<ModelInfo> accountModels(ModelList list) const { return m_accountModels.value(list); }
    const ModelCatalogStore& store() const { return m_store; }
    // The keys its own downloads use: whoever changes a key asks this store whether one is there.
    const CredentialStore& credentials() const { return m_credentials; }
    const std::optional<QUrl>& updateFeedURL() const { return m_updateFeedURL; }
    // The files whose download is running.
    const QSet<File>& refreshing() const { return m_refreshing; }

    QList<ModelInfo> models(Route route, Capability capability) const;
    QList<ModelInfo> models(Capability capability) const;
    std::optional<ModelInfo> info(const ModelChoice& choice, Capability capability) const;
    std::optional<QString> globalName(const ModelChoice& choice, Capability capability) const;
    QString displayName(const ModelChoice& choice, Capability capability) const;
    // The models that need no list: Claude Code's aliases, Gemini's own transcription model.
    static QList<ModelInfo> directModels(Route route, Capability capability, const SpeechModelTable& speech);

    // The label in a picker: name, route, and the zero-retention mark.
    QString pickerLabel(const ModelChoice& choice, Capability capability) const;
    // The note under an OpenRouter choice; none for other routes and when there's nothing to say.
    std::optional<QString> openRouterNote(const ModelChoice& choice, Capability capability) const;
    static QList<ModelChoice> recommended(Capability capability, bool signedIn);

    // Every model offered for the capability on any route, as choices.
    QList<ModelChoice> offeredChoices(Capability capability) const;
    // A plain menu's models: first (offered or not), then the offered favourites, then at most
    // five offered recent ones not already listed. The lists are the settings' own.
    QList<ModelChoice> menuChoices(Capability capability, const ModelChoice& first, const QList<ModelChoice>& favorites,
                                   const QList<ModelChoice>& recents) const;
    // A plain menu item's title; "Default" marks the first of among.
    QString menuTitle(const ModelChoice& choice, Capability capability, const QList<ModelChoice>& among) const;

    // Starts the downloads of the stale lists a caller is about to show.
    void refresh(Capability capability, CatalogRefreshOptions options);
    // Switches the region (reading its lists from disk), then downloads them when asked.
    void use(Region region, bool download);
    // The account's lists: one capability's, or both (and its speech table) for none.
    void refreshAccountLists(std::optional<Capability> capability);
    // Gemini's or Anthropic's list with the user's key; forced ignores age and the marker.
    void refreshModels(Route route, bool force);

Q_SIGNALS:
    // The published lists and table were read again.
    void listsChanged();

private:
    // Whether a file's download starts only when the file is stale, or whatever its age.
    enum class When { stale, always };

    // What a download ended with, handed back to the main thread.
    struct Outcome {
        enum class Kind { replaced, unchanged, notPublished, failed };
        Kind kind = Kind::unchanged;
        QString description;
    };

    void load();
    void reload();
    void reloadAccountModels(const SpeechModelTable& speech);
    void refreshOpenRouter(ModelList list);
    void refresh(const File& file, When when, Download download);
    void finish(const File& file, const Outcome& outcome);
    bool hasKey(Credential credential) const;
    Download keyListedDownload(Route route, When when) const;
    Download openRouterDownload(const File& file) const;
    Download accountDownload(const File& file) const;
    Download speechTableDownload() const;

    static OpenRouterAPI openRouterLists(Region region, const std::shared_ptr<HTTPTransport>& transport,
                                         const ActivityLogFunction& log);
    static OpenRouterAPI gatewayLists(const std::shared_ptr<HTTPTransport>& transport, const ActivityLogFunction& log);

    SpeechModelTable m_speechTable;
    Region m_region = Region::global;
    QHash<ModelList, QList<ModelInfo>> m_openRouterModels;
    bool m_zeroRetentionKnown = false;
    QHash<Route, QList<ModelInfo>> m_keyListedModels;
    QHash<ModelList, QList<ModelInfo>> m_accountModels;
    ModelCatalogStore m_store;
    std::shared_ptr<HTTPTransport> m_transport;
    CredentialStore m_credentials;
    std::optional<QUrl> m_updateFeedURL;
    QSet<File> m_refreshing;
    QHash<File, Download> m_pendingForcedRefreshes;
    bool m_loggedUnpublishedTable = false;
    QHash<ModelList, QList<ModelInfo>> m_globalModels;
    ActivityLogFunction m_log;
    // Last: going first, it cancels and joins the downloads while the rest still lives.
    BackgroundWork m_downloads;
};

} // namespace pm
