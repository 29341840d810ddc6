/*
 * Keeps the downloaded lists as files and answers two questions about them: what they hold and
 * whether they are due again. A File's name leads to its cache path, its marker and its resource
 * copy. Reads take the cache first and the resource copy second, except for the speech table,
 * where the newer copy wins. save and noteFailure leave the dates that isStale later compares with
 * the injected clock, so all three must use the same one.
 */
#include "Models/ModelCatalogStore.h"

#include "Foundation/AppError.h"
#include "Models/AnthropicModels.h"
#include "Models/GeminiModels.h"
#include "Models/OpenRouterModels.h"
#include "Models/OpenRouterZeroRetention.h"
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Platform/Paths.h"
#include "Platform/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>

namespace pm {

namespace {

using File = ModelCatalogStore::File;
using Kind = File::Kind;

// Added to the whole file name, so the marker lies beside its list: speech-models.json.failed for
// speech-models.json.
const QString kMarkerSuffix = QStringLiteral(".failed");

QString regionPrefix(OpenRouterAPI::Region region)
{
    switch (region) {
    case OpenRouterAPI::Region::global: return {};
    case OpenRouterAPI::Region::europe: return QStringLiteral("eu-");
    case OpenRouterAPI::Region::unitedStates: return QStringLiteral("us-");
    }
    return {};
}

std::optional<QByteArray> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    // readAll returns what it got before an error, so without this test a partly read file would
    // pass for a whole one. An empty file gives empty bytes, not none.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

// Bytes that are missing and bytes that don't decode end alike, so speechTable can turn to its
// other copy in both cases.
std::optional<SpeechModelTable> decodedTable(const std::optional<QByteArray>& data)
{
    if (!data)
        return std::nullopt;
    try {
        return SpeechModelTable::decode(*data);
    } catch (const SpeechModelTable::ReadError&) {
        return std::nullopt;
    }
}

} // namespace

File File::models(OpenRouterAPI::ModelList list, OpenRouterAPI::Region region)
{
    return {Kind::models, list, region, Route::openRouter};
}

File File::zeroRetention(OpenRouterAPI::Region region)
{
    // The list and route are fillers here, as are the unused fields in the functions below; name
    // ignores them for this kind.
    return {Kind::zeroRetention, OpenRouterAPI::ModelList::transcription, region, Route::openRouter};
}

File File::speechModels()
{
    return {Kind::speechModels, OpenRouterAPI::ModelList::transcription, OpenRouterAPI::Region::global,
            Route::openRouter};
}

File File::keyListed(Route route)
{
    return {Kind::keyListed, OpenRouterAPI::ModelList::transcription, OpenRouterAPI::Region::global, route};
}

File File::accountModels(OpenRouterAPI::ModelList list)
{
    return {Kind::accountModels, list, OpenRouterAPI::Region::global, Route::openRouter};
}

File File::accountSpeechModels()
{
    return {Kind::accountSpeechModels, OpenRouterAPI::ModelList::transcription, OpenRouterAPI::Region::global,
            Route::openRouter};
}

// The name is the file's identity: paths, equality and hash all come from it. Two different lists
// must never share one, and a changed name leaves the copy cached under the old one unread.
// Europe's zero-retention file, for example, is openrouter-eu-zdr.json, the Global one
// openrouter-zdr.json.
QString File::name() const
{
    switch (kind) {
    case Kind::models:
        return QStringLiteral("openrouter-%1%2.json").arg(regionPrefix(region), rawValue(list));
    case Kind::zeroRetention:
        return QStringLiteral("openrouter-%1zdr.json").arg(regionPrefix(region));
    case Kind::speechModels:
        return QString::fromLatin1(ModelCatalogStore::kSpeechModelsFileName);
    case Kind::keyListed:
        return rawValue(route) + QStringLiteral("-models.json");
    case Kind::accountModels:
        return QStringLiteral("parleyminder-%1.json").arg(rawValue(list));
    case Kind::accountSpeechModels:
        return QStringLiteral("parleyminder-speech-models.json");
    }
    return {};
}

bool File::operator==(const File& other) const
{
    // Comparing names leaves out the fields a kind doesn't use.
    return name() == other.name();
}

size_t qHash(const ModelCatalogStore::File& file, size_t seed)
{
    // Hashes what equality compares, as QSet and QHash need: equal files must have equal hashes.
    return qHash(file.name(), seed);
}

ModelCatalogStore ModelCatalogStore::standard()
{
    return {Paths::caches() + QStringLiteral("/Models"), QString::fromLatin1(kBundledDirectory), 86400, 21600,
            [] { return QDateTime::currentDateTimeUtc(); }};
}

std::optional<QByteArray> ModelCatalogStore::cached(const File& file) const
{
    return readWhole(cachePath(file.name()));
}

std::optional<QByteArray> ModelCatalogStore::read(const File& file) const
{
    // The choice falls on whether the bytes can be read, before anyone decodes them.
    if (std::optional<QByteArray> data = cached(file))
        return data;
    if (bundledDirectory)
        return readWhole(*bundledDirectory + QLatin1Char('/') + file.name());
    return std::nullopt;
}

ModelCatalogStore::ReadModels ModelCatalogStore::models(OpenRouterAPI::ModelList list, OpenRouterAPI::Region region,
                                                        const SpeechModelTable& speech,
                                                        const QSet<QString>& zeroRetention) const
{
    const File file = File::models(list, region);
    // Looks in the same places as read, but step by step, to report which copy the models came
    // from.
    std::optional<QByteArray> data = cached(file);
    Source source = Source::cache;
    if (!data && bundledDirectory) {
        data = readWhole(*bundledDirectory + QLatin1Char('/') + file.name());
        source = Source::bundled;
    }
    if (!data)
        return {};
    try {
        return {OpenRouterModels::decode(*data, list, QStringLiteral("OpenRouter"), speech, zeroRetention,
                                         Route::openRouter),
                source};
    } catch (const AppError&) {
        return {};
    }
}

QList<ModelInfo> ModelCatalogStore::keyListedModels(Route route) const
{
    // Only these two routes have a decoder below; without this test any other route would be
    // decoded as Anthropic's.
    if (route != Route::gemini && route != Route::anthropic)
        return {};
    const std::optional<QByteArray> data = read(File::keyListed(route));
    if (!data)
        return {};
    try {
        return route == Route::gemini ? GeminiModels::decode(*data) : AnthropicModels::decode(*data);
    } catch (const AppError&) {
        return {};
    }
}

std::optional<QSet<QString>> ModelCatalogStore::zeroRetentionModels(OpenRouterAPI::Region region) const
{
    const std::optional<QByteArray> data = read(File::zeroRetention(region));
    if (!data)
        return std::nullopt;
    try {
        return OpenRouterZeroRetention::decode(*data, QStringLiteral("OpenRouter"));
    } catch (const AppError&) {
        return std::nullopt;
    }
}

SpeechModelTable ModelCatalogStore::speechTable() const
{
    const std::optional<SpeechModelTable> inCache = decodedTable(cached(File::speechModels()));
    const std::optional<SpeechModelTable> bundled
        = bundledDirectory ? decodedTable(readWhole(*bundledDirectory + QLatin1Char('/') + QString::fromLatin1(ModelCatalogStore::kSpeechModelsFileName)))
                           : std::nullopt;
    // The dates are compared as text, so they must be written in a form that sorts by time. A
    // missing date counts as empty text and sorts before any other; on a tie the cached table
    // stays.
    if (inCache && bundled)
        return inCache->updated.value_or(QString()) < bundled->updated.value_or(QString()) ? *bundled : *inCache;
    return inCache ? *inCache : bundled.value_or(SpeechModelTable::empty());
}

bool ModelCatalogStore::isStale(const File& file) const
{
    // A date ahead of now means the clock was set back: that age is unknown, so it counts as old.
    const std::optional<double> failed = age(markerPath(file));
    // The marker comes first and holds back even a file that is missing. With the standard times,
    // a marker 3600 seconds old blocks the download, while one of exactly 21600 no longer does.
    if (failed && *failed >= 0 && *failed < retryAfterFailure)
        return false;
    const std::optional<double> saved = age(cachePath(file.name()));
    // A file of exactly maxAge is still fresh; one second more makes it stale.
    return !saved || *saved < 0 || *saved > maxAge;
}

std::optional<double> ModelCatalogStore::age(const QString& path) const
{
    const std::optional<QDateTime> date = modificationDate(path);
    if (!date)
        return std::nullopt;
    // Negative when the file's date is ahead of the clock, which isStale tests for. Converting
    // before the division keeps fractions: 1500 milliseconds are 1.5 seconds.
    return double(date->msecsTo(now())) / 1000;
}

void ModelCatalogStore::save(const QByteArray& data, const File& file) const
{
    if (!QDir().mkpath(cacheDirectory))
        throw FileError(FileError::Operation::write, cacheDirectory, errno);
    const QString path = cachePath(file.name());
    TextFiles::writeBytesAtomically(path, data);
    // The date comes from the injected clock, the one age measures against, not from the file
    // system.
    if (!FileDates::setModificationDate(path, now()))
        throw FileError(FileError::Operation::write, path, errno);
    // Removed last, so a save that throws leaves an earlier marker in place.
    QFile::remove(markerPath(file));
}

// Works as best it can and reports nothing: when the marker can't be created, the next request
// simply isn't held back. The marker is empty; its date is all that counts.
void ModelCatalogStore::noteFailure(const File& file) const
{
    QDir().mkpath(cacheDirectory);
    const QString path = markerPath(file);
    QFile marker(path);
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    marker.close();
    // Set explicitly, so that another failure starts the hold anew even when the marker already
    // existed.
    FileDates::setModificationDate(path, now());
}

std::optional<QDateTime> ModelCatalogStore::modificationDate(const QString& path) const
{
    return FileDates::modificationDate(path);
}

QString ModelCatalogStore::cachePath(const QString& name) const
{
    return cacheDirectory + QLatin1Char('/') + name;
}

QString ModelCatalogStore::markerPath(const File& file) const
{
    return cachePath(file.name() + kMarkerSuffix);
}

} // namespace pm
