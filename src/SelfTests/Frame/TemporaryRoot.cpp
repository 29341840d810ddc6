/*
 * Fixes a unique path at construction and hands that same path to the folder helpers, so all calls
 * on one object concern one folder.
 */
#include "SelfTests/Frame/TemporaryRoot.h"

#include "Foundation/UUIDText.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "Platform/ScratchFolder.h"

#include <QUuid>

namespace pm::SelfTest {

// The UUID is drawn once per construction: two roots built with the same name differ, while a copy
// keeps the path of its source.
TemporaryRoot::TemporaryRoot(const QString& name)
    : m_path(Paths::temporaryDirectory() + QStringLiteral("/Parleyminder-") + name + QLatin1Char('-')
             + UUIDText::text(QUuid::createUuid()))
{
}

QString TemporaryRoot::pathTo(const QString& name) const
{
    return m_path + QLatin1Char('/') + name;
}

void TemporaryRoot::run(const std::function<void()>& work) const
{
    ScratchFolder::run(m_path, work);
}

void TemporaryRoot::runWithin(const std::function<void()>& work) const
{
    ScratchFolder::runWithin(m_path, work);
}

void TemporaryRoot::remove() const
{
    Files::removeTree(m_path);
}

} // namespace pm::SelfTest
