// A defaults suite file's bytes: loaded, each value reads as exactly the kinds it is; set
// back through the setter of its kind, a fresh load reads the same values, and setting them
// back once more writes the same file. A file that isn't a JSON object loads empty and is
// kept, unchanged, as ".bak".

#include "FuzzCheck.h"
#include "Platform/UserDefaults.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <cstdint>

namespace {

using pm::UserDefaults;
using pm::fuzz::check;
using pm::fuzz::contents;

const QString kSuite = QStringLiteral("fuzz");

// Everything the typed getters give for one key.
struct Readings {
    std::optional<bool> boolValue;
    std::optional<double> number;
    std::optional<qint64> integer;
    std::optional<QString> string;
    std::optional<QJsonArray> array;
    std::optional<QJsonObject> object;
    std::optional<QByteArray> data;
    std::optional<QDateTime> date;

    bool operator==(const Readings&) const = default;
};

Readings readingsOf(const UserDefaults& defaults, const QString& key)
{
    return {defaults.boolValue(key), defaults.number(key), defaults.integer(key), defaults.string(key),
            defaults.array(key),     defaults.object(key), defaults.data(key),    defaults.date(key)};
}

// Sets the value again through the setter of the kind it reads as.
void setBack(UserDefaults& defaults, const QString& key, const Readings& readings)
{
    if (readings.boolValue)
        defaults.setBool(key, *readings.boolValue);
    else if (readings.integer)
        defaults.setInteger(key, *readings.integer);
    else if (readings.number)
        defaults.setNumber(key, *readings.number);
    else if (readings.string)
        defaults.setString(key, *readings.string);
    else if (readings.array)
        defaults.setArray(key, *readings.array);
    else if (readings.data)
        defaults.setData(key, *readings.data);
    else if (readings.date)
        defaults.setDate(key, *readings.date);
    else if (readings.object)
        defaults.setObject(key, *readings.object);
}

void checkKinds(const QJsonValue& stored, const Readings& readings)
{
    check(readings.boolValue.has_value() == stored.isBool(), "a value reads as a bool exactly when it is one");
    check(readings.number.has_value() == stored.isDouble(), "a value reads as a number exactly when it is one");
    check(!readings.integer || (readings.number && double(*readings.integer) == *readings.number),
          "an integer is a number without a fraction");
    check(readings.string.has_value() == stored.isString(), "a value reads as text exactly when it is text");
    check(readings.array.has_value() == stored.isArray(), "a value reads as an array exactly when it is one");
    check(!readings.object || stored.isObject(), "only an object reads as an object");
    check(!readings.data || !readings.date, "a value is never both data and a date");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The suites live below the scratch folder, never in the user's configuration.
    qputenv("XDG_CONFIG_HOME", pm::fuzz::scratchFolder().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = UserDefaults(kSuite).filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path + QStringLiteral(".bak"));
    pm::fuzz::writeFile(path, bytes);

    UserDefaults loaded(kSuite);
    loaded.waitUntilWritten();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        check(loaded.keys().isEmpty(), "a damaged suite loads empty");
        check(!QFile::exists(path), "a damaged suite file is moved aside");
        check(contents(path + QStringLiteral(".bak")) == bytes, "a damaged suite file is kept unchanged");
        return 0;
    }
    const QJsonObject stored = document.object();
    check(loaded.keys() == stored.keys(), "a suite loads every key of its file");

    QHash<QString, Readings> readings;
    for (const QString& key : stored.keys()) {
        readings.insert(key, readingsOf(loaded, key));
        checkKinds(stored.value(key), readings[key]);
    }
    for (const QString& key : stored.keys())
        setBack(loaded, key, readings[key]);

    loaded.waitUntilWritten();
    const QByteArray written = contents(path);
    UserDefaults reloaded(kSuite);
    for (const QString& key : stored.keys()) {
        check(readingsOf(reloaded, key) == readings[key], "a value set back reads back the same");
        setBack(reloaded, key, readings[key]);
    }
    reloaded.waitUntilWritten();
    check(stored.isEmpty() || contents(path) == written, "setting back what was read back writes the same file");
    return 0;
}
