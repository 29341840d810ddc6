#include "AudioSystem/PropertyListener.h"

namespace pm {

PropertyListener::PropertyListener(GraphObjectID object, AudioProperty selector, AudioScope scope,
                                   std::function<void()> handler, AudioHardware& hardware)
    : m_hardware(&hardware)
    , m_object(object)
    , m_selector(selector)
    , m_scope(scope)
    , m_registration(hardware.addListener(object, selector, scope, std::move(handler)))
{
}

PropertyListener::~PropertyListener()
{
    if (m_registration && m_hardware)
        m_hardware->removeListener(*m_registration);
}

} // namespace pm
