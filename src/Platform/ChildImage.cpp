#include "Platform/ChildImage.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <unistd.h>

namespace pm {

namespace {

QString resolved(const QString& executable)
{
    if (executable.contains(QLatin1Char('/')))
        return executable;
    const QString found = QStandardPaths::findExecutable(executable);
    return found.isEmpty() ? executable : found;
}

} // namespace

ChildImage::ChildImage(const QString& executable, const QStringList& arguments, const QProcessEnvironment& environment,
                       const QString& directory)
    : m_path(QFile::encodeName(resolved(executable)))
    , m_directory(QFile::encodeName(directory))
{
    const QStringList variables = environment.toStringList();
    m_strings.reserve(size_t(1 + arguments.size() + variables.size()));
    m_strings.push_back(m_path);
    for (const QString& argument : arguments)
        m_strings.push_back(argument.toLocal8Bit());
    for (const QString& variable : variables)
        m_strings.push_back(variable.toLocal8Bit());
    const size_t argumentCount = size_t(1 + arguments.size());
    for (size_t index = 0; index < m_strings.size(); ++index)
        (index < argumentCount ? m_arguments : m_environment).push_back(m_strings[index].data());
    m_arguments.push_back(nullptr);
    m_environment.push_back(nullptr);
}

// Uninstrumented, as the rest of the child's code (Processes.cpp).
__attribute__((no_sanitize_address)) void ChildImage::exec(int failureFd) const noexcept
{
    if (m_directory.isEmpty() || ::chdir(m_directory.constData()) == 0)
        ::execve(m_path.constData(), m_arguments.data(), m_environment.data());
    const int code = errno;
    [[maybe_unused]] const ssize_t written = ::write(failureFd, &code, sizeof code);
    ::_exit(127);
}

} // namespace pm
