/*
 * Names a defaults suite with a fresh UUID, opens it anew for each launch() and deletes its file
 * at the end.
 */
#include "SelfTests/Models/ThrowAwayDefaults.h"

#include "App/AppSettings.h"
#include "Foundation/UUIDText.h"
#include "Platform/UserDefaults.h"

#include <QUuid>

namespace pm {

ThrowAwayDefaults::ThrowAwayDefaults()
    : m_name(QLatin1String(kPrefix) + UUIDText::text(QUuid::createUuid()))
{
}

ThrowAwayDefaults::~ThrowAwayDefaults()
{
    // Only the name is kept, so an instance is opened just to delete the file.
    launch()->deleteFile();
}

std::shared_ptr<UserDefaults> ThrowAwayDefaults::launch() const
{
    return std::make_shared<UserDefaults>(m_name);
}

std::unique_ptr<AppSettings> ThrowAwayDefaults::settings() const
{
    return std::make_unique<AppSettings>(launch());
}

} // namespace pm
