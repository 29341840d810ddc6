#pragma once
// The "--catalog" self-check suite: titled sections that hold the model lists, the speech table,
// OpenRouter's answers, the texts of failed connections, the connect flow, the gateway's client
// and the account model to exact outcomes, printing a line per check and one summary; and the harness its sections count,
// poll and describe through. Owns its run of checks and its private working folder, removed when a
// run ends. Main thread; the code under test may call the fakes it is given from any thread.

#include "Core/ActivityEntry.h"
#include "Models/ModelCatalog.h"
#include "Models/ModelCatalogStore.h"
#include "Models/ModelChoice.h"
#include "Models/ModelInfo.h"
#include "Models/OpenRouterAPI.h"
#include "Models/OpenRouterError.h"
#include "Models/SecretStorage.h"
#include "Network/MockTransport.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class AccountModelScenario;
class FakeBrowser;
class ParleyminderGateway;

class CatalogChecks : public SelfTest::Checks {
public:
    struct Section {
        QString title;
        std::function<void(CatalogChecks&)> body;
    };

    // The sections in their fixed order; later sections join this table in their places.
    static QList<Section> sections();

    // Nothing is made on disk until run() makes the folder.
    CatalogChecks();
    CatalogChecks& operator=(const CatalogChecks&) = delete;

    // Makes the folder, runs every section whatever the earlier ones found, and removes the
    // folder on every way out. Prints no summary: the entry does.
    void run(const QList<Section>& sections = CatalogChecks::sections());

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    // Prints the summary; 0 when no check failed, else 1.
    int finish() const;
    // "Parleyminder-catalog-checks-<UUID>" in the temporary folder; private to the user.
    const QString& folder() const { return m_root.path(); }

    // Evaluates the condition up to 101 times, 50 ms apart, the main loop turning in each pause;
    // true as soon as it holds.
    static bool eventually(const std::function<bool()>& condition);
    // The same with other pauses: pauses + 1 evaluations at most.
    static bool poll(const std::function<bool()>& condition, int pauses, int milliseconds);
    // Lets the main loop run for the time, so that the catalogs' downloads publish meanwhile.
    static void wait(int milliseconds);

    // What a call that may fail ended with, held for the checks that follow it.
    struct Attempt {
        std::optional<bool> result;
        std::exception_ptr error;
        QString message;  // the error's description; empty without an error

        // The error as the type, when it is one.
        template <typename E>
        std::optional<E> errorAs() const
        {
            if (!error)
                return std::nullopt;
            try {
                std::rethrow_exception(error);
            } catch (const E& matching) {
                return matching;
            } catch (...) {
            }
            return std::nullopt;
        }
    };
    static Attempt attempt(const std::function<bool()>& call);

    // The fakes and the production objects the sections drive over them.
    // Every request answered alike.
    static std::shared_ptr<MockTransport> answering(int status, QByteArray body = {});
    // OpenRouter's lists as its paths ask for them: the endpoints that keep no data at
    // ".../endpoints/zdr", the transcription list to an address with a query, else the text list.
    static std::shared_ptr<MockTransport> servingLists(QByteArray text, QByteArray transcription,
                                                       QByteArray zeroRetention = {});
    // OpenRouter's client as the checks build it: the app's title, fast pacing, the given key.
    static OpenRouterAPI client(std::shared_ptr<HTTPTransport> transport, std::optional<QString> key = std::nullopt,
                                QUrl base = OpenRouterAPI::address(), HTTPPacing pacing = fastPacing(),
                                std::function<void(bool)> onRateLimit = {}, ActivityLogFunction log = {});
    static HTTPPacing fastPacing();
    // A store whose cache is the named folder in the suite's folder; the system clock unless given.
    ModelCatalogStore store(const QString& component, std::optional<QString> bundled = std::nullopt,
                            std::function<QDateTime()> now = {}) const;
    static ModelCatalogStore storeAt(const QString& cache, std::optional<QString> bundled,
                                     std::function<QDateTime()> now = {});
    // A catalog of the section's own: its store and transport, the secrets with no environment,
    // the build's update feed unless given, and a log that writes nothing.
    static std::unique_ptr<ModelCatalog> catalog(const ModelCatalogStore& store, std::shared_ptr<HTTPTransport> transport,
                                                 std::shared_ptr<SecretStorage> secrets,
                                                 std::optional<QUrl> feed = defaultFeed());
    static std::optional<QUrl> defaultFeed();

    // The header's value, its name matched without regard to case.
    static std::optional<QString> header(const HTTPRequest& request, const QString& name);
    // The requests' absolute addresses, in order.
    static QStringList addresses(const QList<HTTPRequest>& requests);
    // The first or last request's absolute address; empty when there was none.
    static QString firstAddress(const MockTransport& transport);
    static QString lastAddress(const MockTransport& transport);
    // "https://" and the region's host.
    static QString origin(OpenRouterAPI::Region region);

    // Details: ["a", "b"], the texts each in straight double quotes.
    static QString texts(const QStringList& items);
    // The models' ids, in order.
    static QStringList ids(const QList<ModelInfo>& models);
    static QStringList ids(const QList<ModelChoice>& choices);
    static QList<ModelChoice> choices(const QList<ModelInfo>& models);
    // The ids of the models marked as kept by a provider that keeps no data.
    static QStringList markedIDs(const QList<ModelInfo>& models);
    // Regions by their case names: [europe, unitedStates].
    static QString regionNames(const QList<OpenRouterAPI::Region>& regions);
    // An error as a diagnostic print: its case and fields; "none" without one.
    static QString errorPrint(const std::optional<OpenRouterError>& error);
    // Where a list was read from: "cache", "bundled" or "none".
    static QString sourceName(ModelCatalogStore::Source source);

    // Fixtures, made once.
    // OpenRouter's unfiltered model list: nine entries, one without an id, one that transcribes.
    static const QByteArray& textFixture();
    // OpenRouter's list asked with output_modalities=transcription: three entries.
    static const QByteArray& transcriptionFixture();
    // A speech table of Whisper 1 and MAI-Transcribe 2, revised 2026-09-30.
    static const QByteArray& speechTableFixture();
    // OpenRouter's answer to GET /key: a monthly limit of $100, $74.50 left, three regions.
    static const QByteArray& keyFixture();
    // The label keyFixture() gives its key.
    static QString keyLabel();
    // OpenRouter's endpoints that keep no data, in full: six, one without a model id.
    static const QByteArray& zeroRetentionFixture();
    // Europe's lists: one transcription model, two text models, and both keep no data there.
    static const QByteArray& europeTranscriptionFixture();
    static const QByteArray& europeTextFixture();
    static const QByteArray& europeZeroRetentionFixture();

protected:
    // A section's checks share the suite's run and folder.
    CatalogChecks(const CatalogChecks& suite) = default;

private:
    SelfTest::TemporaryRoot m_root;
};

namespace SelfTest {

// The suite's entry, run on the main thread while the runner turns its loop: runs the sections,
// prints the summary and gives 0 when no check failed, else 1. The arguments aren't read.
int runCatalogChecks(const QStringList& arguments);

} // namespace SelfTest

} // namespace pm
