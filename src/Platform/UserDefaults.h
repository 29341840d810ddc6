#pragma once
// One suite of user defaults: a JSON file $XDG_CONFIG_HOME/Parleyminder/<suite>.json.
// Values keep their kind (bool, number, string, array, object, data, date); a value
// of the wrong kind reads as absent. A read sees a set at once; the file is rewritten
// atomically on the writer thread "Parleyminder.UserDefaults", never on the caller's: the sets
// one turn of the main thread makes go in one write once the turn ends, those of other threads
// as soon as the writer is free, in order. A damaged file loads empty and is kept beside it as
// ".bak"; a file that can't be read is left alone and the suite lives in memory for the run.
// One shared, mutex-guarded instance per suite in the process; any thread.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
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

    // Blocks until every set made before the call is on disk (or its write failed). Any thread
    // but the writer's own.
    void waitUntilWritten() const;
    // The same for every shared suite: what the process set is on disk before it ends.
    static void waitUntilAllWritten();

    // Use suite() or standard(). A suite read again this way first has what other instances of
    // it set written, so that it reads what was set.
    explicit UserDefaults(QString suiteName);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
public:
    // What the writer thread shares with the suite, kept alive by the writes on their way.
    struct State;

private:

    void setValue(const QString& key, const QJsonValue& value);
    QJsonValue value(const QString& key) const;
    void load();
    // Under the state's mutex, after a change: has one write of the suite follow.
    void changed();

    QString m_suiteName;
    std::shared_ptr<State> m_state;
};

} // namespace pm
