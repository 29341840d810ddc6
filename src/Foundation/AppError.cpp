#include "Foundation/AppError.h"

#include <QStringList>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace pm {

const char* AppError::what() const noexcept
{
    try {
        m_what = localizedDescription().toUtf8();
    } catch (...) {
        return "AppError";
    }
    return m_what.constData();
}

QString AppError::description(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

QString AppError::typeAndCase() const
{
    return typeName(typeid(*this));
}

QString AppError::typeAnd(const char* caseName) const
{
    return typeName(typeid(*this)) + QLatin1Char('.') + QLatin1String(caseName);
}

QString AppError::typeName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
    name.remove(QStringLiteral("(anonymous namespace)::"));
    QStringList parts = name.split(QStringLiteral("::"));
    if (parts.size() > 1)
        parts.removeFirst();
    return parts.join(QLatin1Char('.'));
}

QString CancellationError::localizedDescription() const
{
    return QStringLiteral("The operation was cancelled.");
}

} // namespace pm
