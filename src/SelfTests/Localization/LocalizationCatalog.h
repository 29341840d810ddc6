#pragma once
// One language's translation file (parleyminder_<language>.ts) as the localization checks
// compare it: every message by its key, what it translates to, and the keys a context holds
// twice. A plain value; read on the checks' thread.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <tuple>

namespace pm {

class LocalizationCatalog {
public:
    struct Key {
        QString context;
        QString source;
        QString comment;

        // “source” (context), with the comment after the context when there is one.
        QString written() const;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& other) const
        {
            return std::tie(context, source, comment) < std::tie(other.context, other.source, other.comment);
        }
    };

    struct Message {
        bool isPlural = false;
        // Empty when unfinished or not translated.
        QString translation;
        // A plural message's forms, as written (empty when unfinished).
        QStringList forms;
    };

    static constexpr char kPrefix[] = "parleyminder_";
    static constexpr char kExtension[] = ".ts";

    QString language;  // "en", "de"
    QString fileName;  // "parleyminder_de.ts"
    // Vanished and obsolete messages aren't there.
    QMap<Key, Message> messages;
    // The keys a context of the file holds more than once, each once, sorted.
    QList<Key> repeated;

    // The language a file name names ("de" for parleyminder_de.ts); empty for any other name.
    static QString languageOf(const QString& fileName);
    // Throws LocalizationProblem "<file>: <reason> (line N)" for a file that can't be read or
    // isn't a translation file.
    static LocalizationCatalog read(const QString& path);
    static LocalizationCatalog parse(const QByteArray& bytes, const QString& fileName);

    qsizetype keyCount() const { return messages.size(); }
};

} // namespace pm
