#pragma once
// A live library over a scripted listing: checks set the items a listing gives and the
// duration reader, then refresh and wait on the event loop. Owns the library.
// Test thread (the scripted functions run on the library's background threads).

#include "EventLoopWaiting.h"
#include "Library/RecordingLibrarySeams.h"
#include "Core/NotificationCenter.h"

#include <QMutex>
#include <QMutexLocker>

namespace pm::test {

class ScriptedListing {
public:
    void set(RecordingLibrary::Listing listing)
    {
        QMutexLocker lock(&m_mutex);
        m_listing = std::move(listing);
    }
    void setItems(QList<RecordingLibrary::Item> items) { set({RecordingLibrary::Status::ready(), std::move(items)}); }
    RecordingLibrary::Listing get() const
    {
        QMutexLocker lock(&m_mutex);
        return m_listing;
    }

private:
    mutable QMutex m_mutex;
    RecordingLibrary::Listing m_listing{RecordingLibrary::Status::ready(), {}};
};

inline RecordingLibrary::Seams scriptedSeams(std::shared_ptr<ScriptedListing> listing, NotificationCenter& center)
{
    RecordingLibrary::Seams seams = RecordingLibrary::Seams::production();
    seams.list = [listing](const QString&) { return listing->get(); };
    seams.readDuration = [](const QString&) { return std::optional<double>(); };
    seams.notifications = &center;
    return seams;
}

// Refreshes and waits until the pass has been applied.
inline bool refreshAndWait(RecordingLibrary& library)
{
    const int before = library.listingCount();
    library.refresh();
    return waitUntil([&] { return library.listingCount() > before; });
}

inline RecordingLibrary::Item item(const QString& url, const QString& title, const QDateTime& date,
                                   std::optional<QDateTime> transcriptModified = std::nullopt)
{
    RecordingLibrary::Item made;
    made.url = url;
    made.title = title;
    made.date = date;
    made.transcriptModified = transcriptModified;
    made.stamp = {1, date};
    return made;
}

} // namespace pm::test
