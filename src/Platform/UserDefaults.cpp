/*
 * Keeps a suite's values as a JSON object in memory and hands the writing of its file to a serial
 * writer. The typed getters go through value() and the setters through setValue(), both under the
 * mutex of the State shared with that writer; a real change then calls changed(), which raises
 * writeAsked and has one writeIfAsked() follow. The constructor has the other live instances of
 * the same file written before load() reads it, and the destructor waits for its own last write. A
 * UserDefaultsStore, where one stands, supplies the writer and knows those instances.
 */
#include "Platform/UserDefaults.h"

#include "Foundation/JSONNumbers.h"
#include "Foundation/MainQueue.h"
#include "Foundation/SerialQueue.h"
#include "Platform/Paths.h"
#include "Platform/UserDefaultsState.h"
#include "Platform/UserDefaultsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QUrl>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <vector>

// Defined outside pm because UserDefaultsState.cpp declares it at global scope; inside the
// namespace the two would be different functions.
Q_LOGGING_CATEGORY(lcDefaults, "parleyminder.platform.defaults")

namespace pm {

namespace {

// Kinds that JSON lacks are kept as one-key objects; an object of the caller's that
// looks like one of them is wrapped so that it reads back as an object.
const QString kDataKey = QStringLiteral("$data");
const QString kDateKey = QStringLiteral("$date");
const QString kObjectKey = QStringLiteral("$object");

// Gives the content of a one-key object whose key is the given marker. {"$data": "QQ=="} gives
// "QQ==" for kDataKey, while {"$data": "QQ==", "x": 1} has two keys and counts as an ordinary
// object.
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
    // A slash is encoded, so "a/b" becomes "a%2Fb.json" in the same folder and not a file in a
    // folder "a".
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(suiteName, " @+,"));
    // An empty name or a leading dot gets a prefix, so ".." becomes "%2E...json", neither hidden
    // nor a step upwards. A percent sign in a suite name is itself encoded as "%25", so the prefix
    // can't clash with another suite's name.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("%2E"));
    return name + QStringLiteral(".json");
}

} // namespace

UserDefaults::UserDefaults(QString suiteName)
    : m_suiteName(std::move(suiteName))
    , m_state(std::make_shared<State>())
{
    // The path comes first: the store files the state under it in join().
    m_state->filePath = Paths::configDirectory() + QLatin1Char('/') + fileNameFor(m_suiteName);
    UserDefaultsStore* const store = UserDefaultsStore::current();
    // Without a store (a fuzzer) the instance writes on a thread of its own, joined as it goes.
    m_state->ownsWriter = !store;
    m_state->writer =
        store ? store->writer() : std::make_shared<SerialQueue>(QStringLiteral("Parleyminder.UserDefaults"));
    // Joining also enters this state, so an instance made later finds it in turn.
    const std::vector<std::shared_ptr<State>> others =
        store ? store->join(m_state->filePath, m_state) : std::vector<std::shared_ptr<State>>();
    if (!others.empty())
        m_state->writer->sync([&others] {
            // Their sets may still be waiting on the main queue and not be in the file yet. The
            // list is captured by reference, which holds because sync() returns only after the
            // block has run.
            for (const std::shared_ptr<State>& other : others)
                other->writeIfAsked();
        });
    load();
}

UserDefaults::~UserDefaults()
{
    // The store's writer serves other suites too, so only a writer made for this instance is
    // stopped, and only after the last write.
    waitUntilWritten();
    if (m_state->ownsWriter)
        m_state->writer->stop();
}

UserDefaults& UserDefaults::standard()
{
    UserDefaultsStore* const store = UserDefaultsStore::current();
    if (!store)
        throw std::logic_error("the standard user defaults are used with no UserDefaultsStore standing");
    // The reference outlives the temporary pointer because the store keeps the instance in its
    // map; it is good only as long as that store.
    return *store->suite(QLatin1String(kStandardSuite));
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const QString& name)
{
    UserDefaultsStore* const store = UserDefaultsStore::current();
    // With no store nothing is shared: two calls with one name give two instances, each with its
    // own values and writer.
    return store ? store->suite(name) : std::make_shared<UserDefaults>(name);
}

void UserDefaults::waitUntilWritten() const
{
    // The write is done here on the writer and doesn't wait for one posted to the main queue, so
    // the main thread may call this in the middle of a turn. The posted one later finds writeAsked
    // lowered and does nothing.
    m_state->writer->sync([state = m_state] { state->writeIfAsked(); });
}

void UserDefaults::waitUntilAllWritten()
{
    if (UserDefaultsStore* const store = UserDefaultsStore::current()) {
        // The list is a copy, so the store's mutex isn't held while each suite waits for the disk.
        for (const std::shared_ptr<UserDefaults>& instance : store->sharedSuites())
            instance->waitUntilWritten();
    }
}

void UserDefaults::changed()
{
    // A raised flag means a write is still to come, and it will take the values as they are by
    // then. Three sets in one turn of the main thread queue one write: the first raises the flag,
    // the other two return here. writeIfAsked() lowers it under the same mutex, so a set after
    // that queues a new write.
    if (std::exchange(m_state->writeAsked, true))
        return;
    // The block holds the state and not the instance, which may be gone by the time it runs.
    const auto write = [state = m_state] { state->writer->async([state] { state->writeIfAsked(); }); };
    // The main thread's sets of one turn go together: the write is handed over once the turn
    // ends. A queued call still waiting when the application goes is caught by the exit's wait.
    if (MainQueue::isMainThread() && QCoreApplication::instance())
        MainQueue::post(write);
    else
        write();
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const QJsonValue stored = value(key);
    return stored.isBool() ? std::optional(stored.toBool()) : std::nullopt;
}

std::optional<double> UserDefaults::number(const QString& key) const
{
    const QJsonValue stored = value(key);
    // Integers are JSON numbers too, so one stored by setInteger() reads here, rounded where a
    // double can't hold it: 9007199254740993 gives 9007199254740992.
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
    // One layer of wrapping comes off: the caller's {"$data": 1} is stored as {"$object":
    // {"$data": 1}} and reads back as it was given.
    if (const std::optional<QJsonValue> wrapped = marked(stored, kObjectKey))
        return wrapped->isObject() ? std::optional(wrapped->toObject()) : std::nullopt;
    // A marked object that gets here is a stored data or date value, a different kind, so it reads
    // as absent.
    if (!stored.isObject() || isMarked(stored))
        return std::nullopt;
    return stored.toObject();
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const std::optional<QJsonValue> encoded = marked(value(key), kDataKey);
    if (!encoded || !encoded->isString())
        return std::nullopt;
    // Strict decoding makes text with a stray character read as absent, where the lenient default
    // would skip it and return other bytes.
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
        // The key keeps the value it had before, if any.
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
    // Stored in UTC to the millisecond, so the time zone of the given date isn't kept; date()
    // answers in UTC as well.
    setValue(key, QJsonObject{{kDateKey, value.toUTC().toString(Qt::ISODateWithMs)}});
}

bool UserDefaults::contains(const QString& key) const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->values.contains(key);
}

void UserDefaults::remove(const QString& key)
{
    const std::lock_guard lock(m_state->mutex);
    // Removing an absent key asks for no write.
    if (!m_state->values.contains(key))
        return;
    m_state->values.remove(key);
    changed();
}

void UserDefaults::removeAll()
{
    const std::lock_guard lock(m_state->mutex);
    // Unlike deleteFile(), this leaves a file behind, rewritten with an empty object.
    m_state->values = {};
    changed();
}

void UserDefaults::deleteFile()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->values = {};
        // Lowering the flag turns a write that is still queued into nothing. One that already took
        // its values is finished by the writer before the removal below, so it can't bring the
        // file back.
        m_state->writeAsked = false;
    }
    // After the writes already on their way; a later set writes a new file.
    m_state->writer->sync([state = m_state] {
        const std::lock_guard lock(state->mutex);
        if (!state->keepsFile && QFile::exists(state->filePath) && !QFile::remove(state->filePath))
            qCWarning(lcDefaults) << "can't remove" << state->filePath;
    });
}

QStringList UserDefaults::keys() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->values.keys();
}

QString UserDefaults::suiteName() const
{
    return m_suiteName;
}

QString UserDefaults::filePath() const
{
    return m_state->filePath;
}

void UserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    const std::lock_guard lock(m_state->mutex);
    // A set that changes nothing writes nothing: quitting with the window where it was has no
    // file to rewrite and fsync.
    const auto found = m_state->values.constFind(key);
    if (found != m_state->values.constEnd() && *found == value)
        return;
    m_state->values.insert(key, value);
    changed();
}

QJsonValue UserDefaults::value(const QString& key) const
{
    const std::lock_guard lock(m_state->mutex);
    // An absent key gives an undefined value, which is of no kind, so every typed getter turns it
    // into nothing.
    return m_state->values.value(key);
}

// Called by the constructor alone, and so without the mutex. The store may already list this
// state, but writeAsked is still false, so a writeIfAsked() from elsewhere returns before it
// touches the values.
void UserDefaults::load()
{
    const QString path = m_state->filePath;
    QFile file(path);
    if (!file.exists())
        return;
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A failed open and a read that broke off both leave an error here, so bytes read in part are
    // never parsed as if they were the whole file.
    if (file.error() != QFileDevice::NoError) {
        // What it holds is unknown, not damaged: writing it over would lose every setting.
        m_state->keepsFile = true;
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("can't read %1: %2; changes stay in memory for this run").arg(path, file.errorString());
        return;
    }
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON with another root, such as an array, counts as damaged too, and so does an empty
    // file.
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        m_state->values = document.object();
        return;
    }
    // Keep the damaged file for the user to look at, before any write; the next set writes a
    // fresh one.
    m_state->writer->async([path] {
        // QFile::rename() doesn't replace an existing file, so an older backup has to go first.
        // The writer takes its blocks in order, so this one runs before the write of any later
        // set.
        const QString backup = path + QStringLiteral(".bak");
        QFile::remove(backup);
        if (!QFile::rename(path, backup))
            qCWarning(lcDefaults) << "can't keep the damaged" << path << "as" << backup;
        else
            qCWarning(lcDefaults) << "damaged defaults kept as" << backup;
    });
}

} // namespace pm
