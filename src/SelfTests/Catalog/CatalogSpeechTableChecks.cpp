// Section "speech-models.json and the bundled snapshot": the speech table read leniently, its
// summaries and warnings, which of two copies a store picks, and the copies the program ships.

#include "SelfTests/Catalog/CatalogSpeechTableChecks.h"

#include "Models/ModelCatalogStore.h"
#include "Models/SpeechModelTable.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Transcription/SpeechAbilities.h"

#include <QSet>
#include <algorithm>

namespace pm {

namespace {

using ModelList = OpenRouterAPI::ModelList;
using Region = OpenRouterAPI::Region;

// The clip length is in seconds: 1800 becomes "Up to 30 min" in the summary. The null keyterms and
// the price add nothing to that line.
const QByteArray kTableG = QByteArrayLiteral(
    R"({"models":{"g":{"speakers":true,"timestamps":"word","keyterms":null,"longestClip":1800,"formats":["wav"],"pricePerHour":0.39}}})");
// Each entry departs from the known form in its own way: an unknown timestamps word, a string
// where a boolean belongs, and a string in place of the whole object. The line breaks sit in
// ordinary literals because \n inside a raw string would stay a backslash and an n, which isn't
// valid JSON there.
const QByteArray kLaterTable = QByteArrayLiteral("{\"updated\":\"2027-03-01\",\"models\":{\n"
                                                 R"("a/new-kind":{"speakers":true,"timestamps":"character","longestClip":600},)"
                                                 "\n"
                                                 R"("a/changed":{"speakers":"yes","timestamps":"segment","pricePerHour":0.5},)"
                                                 "\n"
                                                 R"("a/broken":"not a model"}})");
// The first warning is an object with a date and an error; the second is a plain string, which
// can't be read as a warning.
const QByteArray kWarningTable = QByteArrayLiteral(
    "{\"models\":{\n"
    R"("a/failing":{"warning":{"since":"2026-11-01","error":"503: No endpoints found"},"speakers":true,"pricePerHour":0.2},)"
    "\n"
    R"("a/odd":{"warning":"down","speakers":true}}})");
// Its date is later than the fixture's 2026-09-30, and its price of 0.3 shows that the content
// came from this copy as well as the date.
const QByteArray kNewerTable
    = QByteArrayLiteral(R"({"updated":"2027-03-01","models":{"openai/whisper-1":{"pricePerHour":0.3}}})");

// The models the program sends FLAC: they refuse M4A or answer it with nothing.
const QStringList kSentFLAC{"microsoft/mai-transcribe-2",          "microsoft/mai-transcribe-1.5",
                            "mistralai/voxtral-small-24b-2507-stt", "mistralai/voxtral-mini-3b-2507",
                            "qwen/qwen3-asr-flash-2026-02-10",      "google/chirp-3"};
// Compared as a whole list, so the order counts too. A snapshot with a model added, removed or
// moved needs the same change here.
const QStringList kShippedTranscription{"google/gemini-3.5-transcribe", "microsoft/mai-transcribe-2", "openai/whisper-1",
                                        "mistralai/voxtral-mini-transcribe"};
const QStringList kShippedText{"anthropic/claude-sonnet-5.5"};

// Writes the table back as text for a failed check's detail, showing what was understood and not
// what was in the input.
QString tablePrint(const SpeechModelTable& table)
{
    return QString::fromUtf8(table.encoded());
}

// The cache folder comes first and the bundled one second. Swapping them changes which copy counts
// as cached, and checkWhichCopyWins relies on that.
ModelCatalogStore storeIn(const QString& cache, std::optional<QString> bundled)
{
    return CatalogChecks::storeAt(cache, std::move(bundled));
}

// Every other field stays unset, so the summary has the clip length as its one part.
SpeechModel clipOnly(double seconds)
{
    SpeechModel model;
    model.longestClip = seconds;
    return model;
}

void checkReading(CatalogChecks& checks)
{
    const SpeechModelTable a = SpeechModelTable::decode(CatalogChecks::speechTableFixture());
    checks.check(a.updated == QStringLiteral("2026-09-30") && a.models.size() == 2, QStringLiteral("the table is read"));
    // An entry is optional, so both the condition and the detail test it before reading through
    // it.
    const std::optional<SpeechModel> g = SpeechModelTable::decode(kTableG).entry(QStringLiteral("g"));
    checks.check(g && g->summary() == QStringLiteral("Speakers \u00B7 Word times \u00B7 Up to 30 min"),
                 QStringLiteral("summarized as what it can do"), [&] { return g ? g->summary() : QString(); });
    checks.check(SpeechModel().summary() == QStringLiteral("Capabilities unknown"),
                 QStringLiteral("facts not established are unknown, not false"));
    // The two lengths fall on either side of the change of unit: 3600 seconds reads as 1 h, 120
    // seconds as 2 min.
    checks.check(clipOnly(3600).summary() == QStringLiteral("Up to 1 h") && clipOnly(120).summary() == QStringLiteral("Up to 2 min"),
                 QStringLiteral("clip lengths in minutes or hours"));
}

void checkLaterTables(CatalogChecks& checks)
{
    const SpeechModelTable later = SpeechModelTable::decode(kLaterTable);
    // If the entry weren't found, the default model would have no speakers value and the
    // comparison with true below would fail, so the fallback can't hide a lost entry.
    const SpeechModel newKind = later.entry(QStringLiteral("a/new-kind")).value_or(SpeechModel());
    const std::optional<SpeechModel> changed = later.entry(QStringLiteral("a/changed"));
    // Two of the three entries survive. In the changed one, "yes" is not taken as true but leaves
    // speakers unset, while the timestamps beside it are still read: a bad field costs that field,
    // not the entry.
    checks.check(later.models.size() == 2 && later.models.contains(QStringLiteral("a/new-kind")) && !newKind.timestamps
                     && newKind.speakers == true && newKind.longestClip == 600.0 && changed && !changed->speakers
                     && changed->timestamps == SpeechModel::Timestamps::segment
                     && !later.models.contains(QStringLiteral("a/broken")),
                 QStringLiteral("a table published later: an unknown timestamps value or a changed field is unknown, and "
                                "an entry that isn't one is skipped"),
                 [&] { return tablePrint(later); });

    const SpeechModelTable warned = SpeechModelTable::decode(kWarningTable);
    const SpeechModel::Warning expected{QStringLiteral("2026-11-01"), QStringLiteral("503: No endpoints found")};
    const std::optional<SpeechModel> failing = warned.entry(QStringLiteral("a/failing"));
    const std::optional<SpeechModel> odd = warned.entry(QStringLiteral("a/odd"));
    // Removing prices must leave the warning in place, so it is compared again on the stripped
    // table.
    const std::optional<SpeechModel> failingWithoutPrices = warned.withoutPrices().entry(QStringLiteral("a/failing"));
    checks.check(failing && failing->warning == expected && failing->speakers == true && odd && !odd->warning
                     && odd->speakers == true && failingWithoutPrices && failingWithoutPrices->warning == expected,
                 QStringLiteral("a model that failed the check carries its warning; one that can't be read is none, and the "
                                "entry stays"),
                 [&] { return tablePrint(warned); });
    // Without a warning the sentence stays empty, and the next check fails instead of reading an
    // empty optional.
    const QString sentence = failing && failing->warning ? failing->warning->sentence(QStringLiteral("Failing Model")) : QString();
    // Of the date, just the year is looked for, which leaves the sentence free to write day and
    // month in any form.
    checks.check(sentence.contains(QStringLiteral("Failing Model")) && sentence.contains(QStringLiteral("503: No endpoints found"))
                     && sentence.contains(QStringLiteral("2026")),
                 QStringLiteral("the warning says which model, since when, and the error"), [&] { return sentence; });
}

void checkWhichCopyWins(CatalogChecks& checks)
{
    const QString oldCache = checks.folder() + QStringLiteral("/old-cache");
    const QString newerBundle = checks.folder() + QStringLiteral("/newer-bundle");
    const QString fileName = QString::fromLatin1(ModelCatalogStore::kSpeechModelsFileName);
    // Both folders have to exist before the tables are written into them.
    Files::makeFolder(oldCache);
    Files::makeFolder(newerBundle);
    TextFiles::writeBytesAtomically(oldCache + QLatin1Char('/') + fileName, CatalogChecks::speechTableFixture());
    TextFiles::writeBytesAtomically(newerBundle + QLatin1Char('/') + fileName, kNewerTable);

    // The same two folders in exchanged roles: the newer table has to win once as the bundled copy
    // and once as the cached one, which shows that the date decides and not the place.
    const ModelCatalogStore first = storeIn(oldCache, newerBundle);
    const ModelCatalogStore second = storeIn(newerBundle, oldCache);
    const SpeechModelTable picked = first.speechTable();
    const std::optional<SpeechModel> whisper = picked.entry(QStringLiteral("openai/whisper-1"));
    checks.check(picked.updated == QStringLiteral("2027-03-01") && whisper && whisper->pricePerHour == 0.3,
                 QStringLiteral("an old cached table and a newer bundled one: the bundled one"),
                 [&] { return picked.updated.value_or(QStringLiteral("none")); });
    checks.check(second.speechTable().updated == QStringLiteral("2027-03-01"),
                 QStringLiteral("a newer cached table and an older bundled one: the cached one"));
    // This overwrites the newer table, so it has to come after the checks that need it. The store
    // built earlier must now answer with the 2026-09-30 copy, so it can't hold on to the table it
    // returned before.
    TextFiles::writeBytesAtomically(newerBundle + QLatin1Char('/') + fileName, QByteArrayLiteral("<html>"));
    checks.check(first.speechTable().updated == QStringLiteral("2026-09-30"),
                 QStringLiteral("a copy that can't be read gives way to the other"));
}

void checkShippedTranscription(CatalogChecks& checks, const ModelCatalogStore& shipped, const SpeechModelTable& s)
{
    // The table read from the same store is handed in, so models and speech facts come from one
    // shipped set.
    const ModelCatalogStore::ReadModels read = shipped.models(ModelList::transcription, Region::global, s, {});
    const QStringList ids = CatalogChecks::ids(read.models);
    checks.check(read.source == ModelCatalogStore::Source::bundled && ids == kShippedTranscription,
                 QStringLiteral("the bundled snapshot lists its four transcription models"), [&] {
                     return QStringLiteral("%1 from %2: ").arg(read.models.size()).arg(CatalogChecks::sourceName(read.source))
                         + CatalogChecks::texts(ids);
                 });
    // Collects the ids without a table entry, so a failure names the models to add to
    // speech-models.json.
    QStringList undescribed;
    for (const ModelInfo& model : read.models) {
        if (!s.entry(model.id))
            undescribed.append(model.id);
    }
    // With no models the loop would find nothing undescribed and the check would pass, hence the
    // test that the list isn't empty.
    checks.check(!read.models.isEmpty() && undescribed.isEmpty(), QStringLiteral("speech-models.json describes every one of them"),
                 [&] { return undescribed.join(QStringLiteral(", ")); });
}

void checkShippedTable(CatalogChecks& checks, const SpeechModelTable& s)
{
    QStringList unpriced;
    for (auto it = s.models.begin(); it != s.models.end(); ++it) {
        // A price without its basis counts as unpriced, just as a basis without a price does.
        if (!it->pricePerHour || !it->priceBasis)
            unpriced.append(it.key());
    }
    // Sorted so that the failure text has a fixed order, whatever order the table is walked in.
    unpriced.sort();
    checks.check(!s.models.isEmpty() && unpriced.isEmpty(),
                 QStringLiteral("each with its price per hour and how it was worked out"),
                 [&] { return unpriced.join(QStringLiteral(", ")); });

    const std::optional<SpeechModel> mai = s.entry(QStringLiteral("microsoft/mai-transcribe-2"));
    const std::optional<SpeechModel> voxtral = s.entry(QStringLiteral("mistralai/voxtral-mini-transcribe"));
    // languageWithTimestamps must be stated as false; an unset value wouldn't equal false and
    // would fail. For keyterms it is the reverse: no value may be there.
    checks.check(mai && mai->speakersOption == SpeechModel::SpeakersOption::azure && !mai->keyterms && voxtral
                     && voxtral->languageWithTimestamps == false,
                 QStringLiteral("MAI-Transcribe 2 asked for speakers through Azure's option, Voxtral Mini Transcribe not "
                                "told the language with timestamps"));

    // Starts false and turns true at the first model of the list that the table describes. Models
    // it doesn't describe are passed over, and without this flag a table with none of them would
    // pass.
    bool flacListed = false;
    bool flacForAll = true;
    for (const QString& model : kSentFLAC) {
        if (const std::optional<SpeechModel> entry = s.entry(model)) {
            flacListed = true;
            flacForAll = flacForAll && SpeechAbilities::openRouter(entry, {}).format == SliceFormat::flacMono16k;
        }
    }
    // One set holds what the program would send as M4A, the other what the table says is accepted.
    // Comparing them finds errors in both directions: M4A sent to a model that doesn't list it,
    // and a model that lists it but gets another format.
    QSet<QString> sentM4A;
    QSet<QString> listM4A;
    for (auto it = s.models.begin(); it != s.models.end(); ++it) {
        if (SpeechAbilities::openRouter(*it, {}).format == SliceFormat::aacMono16k)
            sentM4A.insert(it.key());
        // An entry without a formats list counts as not listing M4A, so it must not be sent M4A
        // either.
        if (it->formats && it->formats->contains(QStringLiteral("m4a")))
            listM4A.insert(it.key());
    }
    checks.check(flacListed && flacForAll && sentM4A == listM4A,
                 QStringLiteral("the six models that refuse M4A or answer it with nothing are sent FLAC, and M4A goes to "
                                "each listed as taking it"),
                 [&] {
                     // The ids found in one set but not the other. With a and b sent M4A, and b
                     // and c listing it, the message names a and c.
                     QStringList oneSided = ((sentM4A - listM4A) + (listM4A - sentM4A)).values();
                     oneSided.sort();
                     return QStringLiteral("%1 sent M4A, %2 list it: ").arg(sentM4A.size()).arg(listM4A.size())
                         + oneSided.join(QStringLiteral(", "));
                 });
}

void checkShippedText(CatalogChecks& checks, const ModelCatalogStore& shipped, const SpeechModelTable& s)
{
    // The bundled source is checked as well as the ids, since a copy from the cache could hold the
    // same models.
    const ModelCatalogStore::ReadModels read = shipped.models(ModelList::text, Region::global, s, {});
    checks.check(read.source == ModelCatalogStore::Source::bundled && CatalogChecks::ids(read.models) == kShippedText,
                 QStringLiteral("the bundled snapshot of the text models reads"),
                 [&] { return QStringLiteral("%1 from %2").arg(read.models.size()).arg(CatalogChecks::sourceName(read.source)); });
    // all_of is true for an empty range, so the check below also requires at least one model.
    const bool measured = std::all_of(read.models.begin(), read.models.end(), [](const ModelInfo& model) {
        return model.maxOutputTokens && model.contextLength;
    });
    checks.check(!read.models.isEmpty() && measured,
                 QStringLiteral("with each model's context length and longest answer, for the length check"));
}

void checkNothingAnywhere(CatalogChecks& checks)
{
    // Nothing here creates these two folders, so the store has neither a cached nor a bundled copy
    // to read.
    const ModelCatalogStore bare
        = storeIn(checks.folder() + QStringLiteral("/none"), checks.folder() + QStringLiteral("/no-bundle"));
    const ModelCatalogStore::ReadModels read
        = bare.models(ModelList::text, Region::global, SpeechModelTable::empty(), {});
    // The source must be none as well, which tells "nothing found" apart from a copy that was read
    // and listed no models.
    checks.check(read.models.isEmpty() && read.source == ModelCatalogStore::Source::none
                     && bare.speechTable() == SpeechModelTable::empty(),
                 QStringLiteral("without a cached copy or a bundled one (the bare binary): no models, no table, no error"));
}

} // namespace

void CatalogSpeechTableChecks::checkSpeechTable()
{
    checkReading(*this);
    checkLaterTables(*this);
    checkWhichCopyWins(*this);
    // The cache folder is one that nothing here writes to, so what this store returns has to come
    // from the bundled directory. A table or list put there could win over the shipped one and the
    // next three checks would no longer test it.
    const ModelCatalogStore shipped
        = storeIn(folder() + QStringLiteral("/empty-cache"), QString::fromLatin1(ModelCatalogStore::kBundledDirectory));
    // Read once and passed on, so the three checks of the shipped files judge the same table.
    const SpeechModelTable s = shipped.speechTable();
    checkShippedTranscription(*this, shipped, s);
    checkShippedTable(*this, s);
    checkShippedText(*this, shipped, s);
    checkNothingAnywhere(*this);
}

} // namespace pm
