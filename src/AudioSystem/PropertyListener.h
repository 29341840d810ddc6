#pragma once
// Keeps one listener on a named query registered for exactly its own lifetime: the
// handler runs on the main thread each time the answer changes, until the listener goes.
// Owns its registration. Made, called and destroyed on the main thread.

#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioProperty.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace pm {

class PropertyListener {
public:
    PropertyListener(GraphObjectID object, AudioProperty selector, AudioScope scope, std::function<void()> handler,
                     AudioHardware& hardware = AudioHardware::shared());
    ~PropertyListener();
    PropertyListener(const PropertyListener&) = delete;
    PropertyListener& operator=(const PropertyListener&) = delete;

    GraphObjectID object() const { return m_object; }
    AudioProperty selector() const { return m_selector; }
    AudioScope scope() const { return m_scope; }
    // False when the object was unknown: then nothing is ever called or removed.
    bool isRegistered() const { return m_registration.has_value(); }

private:
    QPointer<AudioHardware> m_hardware;  // removal only while it still exists
    GraphObjectID m_object;
    AudioProperty m_selector;
    AudioScope m_scope;
    std::optional<quint64> m_registration;
};

} // namespace pm
