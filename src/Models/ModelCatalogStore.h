#pragma once
// The model-list cache on disk: one JSON file per list, saved exactly as downloaded and
// dated with the injected clock, a marker file that holds a failed download back for a
// while, and the copies kept in the program's resources as a fallback. Downloads some of
// the lists itself. A plain value without state of its own (the files are its state);
// reads and writes on any thread, downloads block their caller (a worker).

#include "Models/ModelInfo.h"
#include "Models/OpenRouterAPI.h"
#include "Models/SpeechModelTable.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class HTTPTransport;

struct ModelCatalogStore {
    // Which list a file holds; only the fields its kind names are used.
    struct File {
        enum class Kind { models, zeroRetention, speechModels, keyListed, accountModels, accountSpeechModels };

        Kind kind = Kind::speechModels;
        OpenRouterAPI::ModelList list = OpenRouterAPI::ModelList::transcription;  // models, accountModels
        OpenRouterAPI::Region region = OpenRouterAPI::Region::global;            // models, zeroRetention
        Route route = Route::openRouter;                                          // keyListed

        static File models(OpenRouterAPI::ModelList list, OpenRouterAPI::Region region);
        static File zeroRetention(OpenRouterAPI::Region region);
        static File speechModels();
        static File keyListed(Route route);
        static File accountModels(OpenRouterAPI::ModelList list);
        static File accountSpeechModels();

        // The file's name in the cache folder and among the resource copies.
        QString name() const;

        bool operator==(const File& other) const;
    };

    enum class Source { cache, bundled, none };

    struct ReadModels {
        QList<ModelInfo> models;
        Source source = Source::none;
    };

    QString cacheDirectory;
    std::optional<QString> bundledDirectory;
    double maxAge = 86400;
    double retryAfterFailure = 21600;
    std::function<QDateTime()> now;

    static constexpr char kBundledDirectory[] = ":/Models";
    static constexpr char kSpeechModelsFileName[] = "speech-models.json";

    // The caches folder + "/Models", the resource copies, a day's age, six hours' hold.
    static ModelCatalogStore standard();

    // Reading never fails: what can't be read or decoded is empty (or none).
    ReadModels models(OpenRouterAPI::ModelList list, OpenRouterAPI::Region region, const SpeechModelTable& speech,
                      const QSet<QString>& zeroRetention) const;
    QList<ModelInfo> keyListedModels(Route route) const;
    // None when no copy reads: unknown, unlike an empty list.
    std::optional<QSet<QString>> zeroRetentionModels(OpenRouterAPI::Region region) const;
    // The cached file's bytes alone; none when it can't be read.
    std::optional<QByteArray> cached(const File& file) const;
    // The newer of the cached and the resource copy; the empty table when neither reads.
    SpeechModelTable speechTable() const;

    // A file is held back while its marker is younger than retryAfterFailure, else stale
    // when older than maxAge or missing. A date ahead of now (the clock was set back)
    // counts as old.
    bool isStale(const File& file) const;
    // Creates the folders, writes atomically, dates the file now and removes its marker.
    // Throws FileError.
    void save(const QByteArray& data, const File& file) const;
    void noteFailure(const File& file) const;

    // The downloads: true when the file was downloaded and saved, false when it wasn't
    // stale. A failure other than a cancellation leaves the marker, then is rethrown.
    bool refresh(OpenRouterAPI::ModelList list, OpenRouterAPI::Region region, const OpenRouterAPI& api) const;
    bool refreshZeroRetention(OpenRouterAPI::Region region, const OpenRouterAPI& api) const;
    bool refreshAccountModels(OpenRouterAPI::ModelList list, const OpenRouterAPI& api) const;
    bool refreshSpeechTable(const QUrl& feedURL, const std::shared_ptr<HTTPTransport>& transport) const;
    bool refreshAccountSpeechTable(const QUrl& gateway, const std::shared_ptr<HTTPTransport>& transport) const;
    // The shape every download shares: unless forced, nothing when the file isn't stale;
    // a failure other than a cancellation leaves the marker and is rethrown.
    bool refreshFile(const File& file, bool force, const std::function<void()>& download) const;
    // The table beside the feed, downloaded and saved whatever its age; throws
    // SpeechTableDownloadError, the transport's errors or FileError.
    void downloadSpeechTable(const QUrl& feedURL, const std::shared_ptr<HTTPTransport>& transport) const;

private:
    std::optional<QByteArray> read(const File& file) const;
    std::optional<QDateTime> modificationDate(const QString& path) const;
    // Seconds since the file's date; none when it has none.
    std::optional<double> age(const QString& path) const;
    QString cachePath(const QString& name) const;
    QString markerPath(const File& file) const;
};

size_t qHash(const ModelCatalogStore::File& file, size_t seed = 0);

} // namespace pm
