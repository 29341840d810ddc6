#pragma once
// The fixed catalogue of the call apps the application watches, in matching order.
// Its ids are stored in the settings, so they never change. Constants; any thread.

#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct MeetingApp {
    enum class Kind { native, browser };

    QString id;
    QString name;
    Kind kind = Kind::native;
    QString callName;  // a call in this app, in English
    bool requiresPlayback = false;  // a call counts only while the app also plays audio

    static const QList<MeetingApp>& all();
    static std::optional<MeetingApp> app(const QString& id);

    bool operator==(const MeetingApp&) const = default;
};

} // namespace pm
