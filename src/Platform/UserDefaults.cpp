#include "Platform/UserDefaults.h"

#include "Foundation/JSONNumbers.h"
#include "Foundation/JSONWriter.h"
#include "Platform/FileError.h"
#include "Platform/Paths.h"
#include "Platform/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QUrl>
#include <cmath>
#include <map>

Q_LOGGING_CATEGORY(lcDefaults, "parleyminder.platform.defaults")

namespace pm {

namespace {

// Kinds that JSON lacks are kept as one-key objects; an object of the caller's that
// looks like one of them is wrapped so that it reads back as an object.
const QString kDataKey = QStringLiteral("$data");
const QString kDateKey = QStringLiteral("$date");
const QString kObjectKey = QStringLiteral("$object");

std::optional<QJsonValue> marked(const QJsonValue& value, const QString& key)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    if (object.size() != 1 || !object.contains(key))
        return std::nullopt;
    return object.value(key);
}

bool isMarked(const QJsonValue& value)
{
    return marked(value, kDataKey) || marked(value, kDateKey) || marked(value, kObjectKey);
}

// Suite names come from code, but one must never leave the configuration folder.
QString fileNameFor(const QString& suiteName)
{
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(suiteName, " @+,"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("%2E"));
    return name + QStringLiteral(".json");
}

} // namespace

UserDefaults::UserDefaults(QString suiteName)
    : m_suiteName(std::move(suiteName))
    , m_filePath(Paths::configDirectory() + QLatin1Char('/') + fileNameFor(m_suiteName))
{
    load();
}

UserDefaults& UserDefaults::standard()
{
    static const std::shared_ptr<UserDefaults> standardSuite = suite(QLatin1String(kStandardSuite));
    return *standardSuite;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const QString& name)
{
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<UserDefaults>> suites;
    const std::lock_guard lock(mutex);
    std::shared_ptr<UserDefaults>& instance = suites[name];
    if (!instance)
        instance = std::make_shared<UserDefaults>(name);
    return instance;
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const QJsonValue stored = value(key);
    return stored.isBool() ? std::optional(stored.toBool()) : std::nullopt;
}

std::optional<double> UserDefaults::number(const QString& key) const
{
    const QJsonValue stored = value(key);
    return stored.isDouble() ? std::optional(stored.toDouble()) : std::nullopt;
}

std::optional<qint64> UserDefaults::integer(const QString& key) const
{
    return JSONNumbers::integer(value(key));
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const QJsonValue stored = value(key);
    return stored.isString() ? std::optional(stored.toString()) : std::nullopt;
}

std::optional<QJsonArray> UserDefaults::array(const QString& key) const
{
    const QJsonValue stored = value(key);
    return stored.isArray() ? std::optional(stored.toArray()) : std::nullopt;
}

std::optional<QJsonObject> UserDefaults::object(const QString& key) const
{
    const QJsonValue stored = value(key);
    if (const std::optional<QJsonValue> wrapped = marked(stored, kObjectKey))
        return wrapped->isObject() ? std::optional(wrapped->toObject()) : std::nullopt;
    if (!stored.isObject() || isMarked(stored))
        return std::nullopt;
    return stored.toObject();
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const std::optional<QJsonValue> encoded = marked(value(key), kDataKey);
    if (!encoded || !encoded->isString())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(encoded->toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::optional(*decoded) : std::nullopt;
}

std::optional<QDateTime> UserDefaults::date(const QString& key) const
{
    const std::optional<QJsonValue> encoded = marked(value(key), kDateKey);
    if (!encoded || !encoded->isString())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(encoded->toString(), Qt::ISODateWithMs);
    return date.isValid() ? std::optional(date.toUTC()) : std::nullopt;
}

void UserDefaults::setBool(const QString& key, bool value)
{
    setValue(key, value);
}

void UserDefaults::setNumber(const QString& key, double value)
{
    // JSON has no NaN or infinities; such a number would damage the file.
    if (!std::isfinite(value)) {
        qCWarning(lcDefaults) << "refused a non-finite number for" << key;
        return;
    }
    setValue(key, value);
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    setValue(key, value);
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    setValue(key, value);
}

void UserDefaults::setArray(const QString& key, const QJsonArray& value)
{
    setValue(key, value);
}

void UserDefaults::setObject(const QString& key, const QJsonObject& value)
{
    setValue(key, isMarked(value) ? QJsonValue(QJsonObject{{kObjectKey, value}}) : QJsonValue(value));
}

void UserDefaults::setData(const QString& key, const QByteArray& value)
{
    setValue(key, QJsonObject{{kDataKey, QString::fromLatin1(value.toBase64())}});
}

void UserDefaults::setDate(const QString& key, const QDateTime& value)
{
    setValue(key, QJsonObject{{kDateKey, value.toUTC().toString(Qt::ISODateWithMs)}});
}

bool UserDefaults::contains(const QString& key) const
{
    const std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

void UserDefaults::remove(const QString& key)
{
    const std::lock_guard lock(m_mutex);
    m_values.remove(key);
    save();
}

void UserDefaults::removeAll()
{
    const std::lock_guard lock(m_mutex);
    m_values = {};
    save();
}

void UserDefaults::deleteFile()
{
    const std::lock_guard lock(m_mutex);
    m_values = {};
    if (!m_keepsFile && QFile::exists(m_filePath) && !QFile::remove(m_filePath))
        qCWarning(lcDefaults) << "can't remove" << m_filePath;
}

QStringList UserDefaults::keys() const
{
    const std::lock_guard lock(m_mutex);
    return m_values.keys();
}

QString UserDefaults::suiteName() const
{
    return m_suiteName;
}

QString UserDefaults::filePath() const
{
    return m_filePath;
}

void UserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    const std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
    save();
}

QJsonValue UserDefaults::value(const QString& key) const
{
    const std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

void UserDefaults::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFileDevice::NoError) {
        // What it holds is unknown, not damaged: writing it over would lose every setting.
        m_keepsFile = true;
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("can't read %1: %2; changes stay in memory for this run").arg(m_filePath, file.errorString());
        return;
    }
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object();
        return;
    }
    // Keep the damaged file for the user to look at; the next set writes a fresh one.
    const QString backup = m_filePath + QStringLiteral(".bak");
    QFile::remove(backup);
    if (!QFile::rename(m_filePath, backup))
        qCWarning(lcDefaults) << "can't keep the damaged" << m_filePath << "as" << backup;
    else
        qCWarning(lcDefaults) << "damaged defaults kept as" << backup;
}

void UserDefaults::save()
{
    if (m_keepsFile)
        return;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcDefaults) << "can't make" << folder;
        return;
    }
    try {
        TextFiles::writeBytesAtomically(m_filePath, JSONWriter::write(m_values, {.pretty = true}));
    } catch (const FileError& error) {
        qCWarning(lcDefaults) << "can't write" << m_filePath << error.localizedDescription();
    }
}

} // namespace pm
