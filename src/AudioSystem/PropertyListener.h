#pragma once
// Keeps one listener on what it watches of a graph object registered for exactly its own
// lifetime: the handler runs on the main thread each time that changes, until the listener goes.
// Owns its registration. Made, called and destroyed on the main thread.

#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/GraphObject.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace pm {

class PropertyListener {
public:
    PropertyListener(GraphObjectID object, AudioHardware::Changed changed, std::function<void()> handler,
                     AudioHardware& hardware = AudioHardware::shared());
    ~PropertyListener();
    PropertyListener(const PropertyListener&) = delete;
    PropertyListener& operator=(const PropertyListener&) = delete;

    GraphObjectID object() const { return m_object; }
    // False when the object was unknown: then nothing is ever called or removed.
    bool isRegistered() const { return m_registration.has_value(); }

private:
    QPointer<AudioHardware> m_hardware;  // removal only while it still exists
    GraphObjectID m_object;
    std::optional<quint64> m_registration;
};

} // namespace pm
