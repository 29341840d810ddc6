/*
 * Registers in the constructor and takes the same registration back in the destructor, unless
 * there was none or the hardware object went first.
 */
#include "AudioSystem/PropertyListener.h"

namespace pm {

PropertyListener::PropertyListener(GraphObjectID object, AudioHardware::Changed changed,
                                   std::function<void()> handler, AudioHardware& hardware)
    : m_hardware(&hardware)
    , m_object(object)
    , m_registration(hardware.addListener(object, std::move(changed), std::move(handler)))
{
}

PropertyListener::~PropertyListener()
{
    if (m_registration && m_hardware)
        m_hardware->removeListener(*m_registration);
}

} // namespace pm
