// The usage-event queue file's bytes: a reporter reads the events it can, each of which writes
// back to the same event; one more event added is saved with them, the oldest dropped past
// the queue's limit, and a new reporter on the file reads exactly that queue.

#include "FuzzCheck.h"
#include "Models/Telemetry.h"
#include "Network/MockTransport.h"
#include "Platform/UserDefaults.h"
#include "ScratchFolder.h"

#include <QFile>
#include <cstdint>

namespace {

using pm::Telemetry;
using pm::fuzz::check;

std::unique_ptr<Telemetry> reporter(const QString& path)
{
    auto transport = std::make_shared<pm::MockTransport>(
        [](const pm::HTTPRequest&, int) { return pm::MockTransport::response(500); });
    return std::make_unique<Telemetry>(QUrl("https://gateway.test/v1/events"), true, transport, path,
                                       [] { return true; }, pm::UserDefaults::suite("fuzz"),
                                       [](const QString&, const std::optional<QString>&) {});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("XDG_CONFIG_HOME", pm::fuzz::scratchFolder().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = pm::fuzz::scratchFolder() + QStringLiteral("/usage-events.json");
    pm::fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    const QList<Telemetry::Event> read = reporter(path)->pending();
    for (const Telemetry::Event& event : read)
        check(Telemetry::Event::fromJSON(event.json()) == event, "an event read writes back to the same event");

    const Telemetry::Event added{"fuzz", QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC), {{"k", "v"}}, {{"n", 1.5}}};
    std::unique_ptr<Telemetry> writer = reporter(path);
    writer->add(added);
    const QList<Telemetry::Event> expected = (read + QList<Telemetry::Event>{added}).last(
        std::min<qsizetype>(read.size() + 1, Telemetry::kCapacity));
    check(writer->pending() == expected, "an added event joins the queue, the oldest dropped past the limit");
    writer->waitUntilSaved();
    check(reporter(path)->pending() == expected, "the saved queue reads back as it was");
    QFile::remove(path);
    return 0;
}
