#pragma once
// One suite of user defaults: a JSON file $XDG_CONFIG_HOME/Parleyminder/<suite>.json.
// Values keep their kind (bool, number, string, array, object, data, date); a value
// of the wrong kind reads as absent. Every set is written atomically; a damaged file
// loads empty and is kept beside it as ".bak"; a file that can't be read is left alone and
// the suite lives in memory for the run.
// One shared, mutex-guarded instance per suite in the process; any thread.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>

namespace pm {

class UserDefaults {
public:
    static constexpr char kStandardSuite[] = "com.northwick.parleyminder";

    static UserDefaults& standard();
    // The process's one instance of the named suite.
    static std::shared_ptr<UserDefaults> suite(const QString& name);

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> number(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;  // a number with no fraction
    std::optional<QString> string(const QString& key) const;
    std::optional<QJsonArray> array(const QString& key) const;
    std::optional<QJsonObject> object(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setNumber(const QString& key, double value);
    // Kept exactly, past the 53 bits a double holds.
    void setInteger(const QString& key, qint64 value);
    void setString(const QString& key, const QString& value);
    void setArray(const QString& key, const QJsonArray& value);
    void setObject(const QString& key, const QJsonObject& value);
    void setData(const QString& key, const QByteArray& value);
    void setDate(const QString& key, const QDateTime& value);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    void removeAll();
    // Forgets every value and deletes the suite's file, as throw-away suites end; a later set
    // writes a new one.
    void deleteFile();
    QStringList keys() const;

    QString suiteName() const;
    QString filePath() const;

    explicit UserDefaults(QString suiteName);  // use suite() or standard()

private:
    // m_mutex guards m_values; the file is rewritten under it.
    void setValue(const QString& key, const QJsonValue& value);
    QJsonValue value(const QString& key) const;
    void load();
    void save();

    QString m_suiteName;
    QString m_filePath;
    mutable std::mutex m_mutex;
    QJsonObject m_values;
    bool m_keepsFile = false;  // the file exists but couldn't be read: never written
};

} // namespace pm
