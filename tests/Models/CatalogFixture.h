#pragma once
// What the catalog's checks share: a cache folder of their own with an injected clock, list
// files written at test time, and the log lines written from any thread.
// Header-only; the test thread (the log also by download threads).

#include "Foundation/Clock.h"
#include "Core/ActivityEntry.h"
#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Models/ModelCatalogStore.h"
#include "Network/MockTransport.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>

namespace pm::test {

// A list element as OpenRouter sends it, for a transcription or text list.
inline QByteArray listEntry(const QString& id, const QString& name, const char* output = "transcription")
{
    return QStringLiteral(R"({"id":"%1","name":"%2","architecture":{"output_modalities":["%3"]}})")
        .arg(id, name, QLatin1String(output))
        .toUtf8();
}

inline QByteArray list(const QList<QByteArray>& entries)
{
    QByteArray joined;
    for (const QByteArray& entry : entries)
        joined += (joined.isEmpty() ? "" : ",") + entry;
    return "{\"data\":[" + joined + "]}";
}

inline QByteArray zeroRetentionList(const QStringList& ids)
{
    QList<QByteArray> entries;
    for (const QString& id : ids)
        entries.append(QStringLiteral(R"({"model_id":"%1","provider_name":"Azure"})").arg(id).toUtf8());
    return list(entries);
}

inline QByteArray speechTable(const QString& updated)
{
    return QStringLiteral(R"({"updated":"%1","models":{"openai/whisper-1":{"pricePerHour":0.36}}})")
        .arg(updated)
        .toUtf8();
}

struct CatalogFolder {
    QTemporaryDir root;
    ManualClock clock;

    QString cache() const { return root.path() + QStringLiteral("/cache/Models"); }
    QString bundle() const { return root.path() + QStringLiteral("/bundle"); }

    ModelCatalogStore store(bool withBundle = false) const
    {
        return {cache(), withBundle ? std::optional(bundle()) : std::nullopt, 86400, 21600,
                [this] { return clock.now(); }};
    }

    static void write(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Saved through the store, so dated by the clock.
    void save(const ModelCatalogStore::File& file, const QByteArray& bytes) const { store().save(bytes, file); }
    bool hasMarker(const ModelCatalogStore::File& file) const
    {
        return QFile::exists(cache() + QLatin1Char('/') + file.name() + QStringLiteral(".failed"));
    }
};

struct LoggedLine {
    ActivityEntry::Level level;
    QString message;
    QString details;
};

class LogLines {
public:
    ActivityLogFunction function()
    {
        return [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            std::lock_guard lock(m_mutex);
            m_lines.append({level, message, details.value_or(QString())});
        };
    }
    QList<LoggedLine> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    QList<LoggedLine> m_lines;
};

// A catalog over lists written into its own cache folder; every download fails.
struct OfflineCatalog {
    CatalogFolder folder;
    std::shared_ptr<MockTransport> transport
        = std::make_shared<MockTransport>([](const HTTPRequest&, int) { return MockTransport::response(500); });
    std::unique_ptr<ModelCatalog> catalog;

    void write(const ModelCatalogStore::File& file, const QByteArray& bytes)
    {
        CatalogFolder::write(folder.cache(), file.name(), bytes);
    }
    ModelCatalog& make()
    {
        catalog = std::make_unique<ModelCatalog>(folder.store(), transport, std::nullopt,
                                                 CredentialStore{std::make_shared<MemorySecrets>(), {}},
                                                 [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
        return *catalog;
    }
};

} // namespace pm::test
