/*
 * Turns a translation file's XML into a catalog of messages keyed by context, source and comment.
 * read() loads the file and parse() walks the root, going down through readContext(),
 * readMessage() and readTranslation(). They share one forward-only reader, so each must consume
 * its element to the end before it returns. The helpers don't report XML errors themselves;
 * parse() looks for one after the walk and throws it as a LocalizationProblem.
 */
#include "SelfTests/Localization/LocalizationCatalog.h"

#include "SelfTests/Localization/LocalizationProblem.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

namespace pm {

// Lets QSet hold keys. It stands in the namespace of the catalog, outside the unnamed one, so that
// argument-dependent lookup finds it.
static size_t qHash(const LocalizationCatalog::Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.context, key.source, key.comment);
}

namespace {

using Key = LocalizationCatalog::Key;
using Message = LocalizationCatalog::Message;

struct ReadMessage {
    Key key;
    Message message;
    bool isPresent = true;  // false for vanished and obsolete messages
};

QString text(QXmlStreamReader& xml)
{
    // A child element inside the text is skipped with its content, where the reader's default
    // would raise an error.
    return xml.readElementText(QXmlStreamReader::SkipChildElements);
}

void readTranslation(QXmlStreamReader& xml, ReadMessage& read)
{
    // Attributes belong to the current start element, so the type is evaluated before any reading
    // moves the reader on.
    const QStringView type = xml.attributes().value(QLatin1String("type"));
    read.isPresent = type != QLatin1String("vanished") && type != QLatin1String("obsolete");
    const bool unfinished = type == QLatin1String("unfinished");
    if (!read.message.isPlural) {
        // Read even when unfinished, to bring the reader past the element; the text is then
        // dropped and the message keeps its initial translation.
        const QString translation = text(xml);
        if (!unfinished)
            read.message.translation = translation;
        return;
    }
    QStringList forms;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("numerusform"))
            forms.append(text(xml));
        else
            xml.skipCurrentElement();
    }
    // Unfinished forms are dropped as a whole, even if some of them hold text.
    if (!unfinished)
        read.message.forms = forms;
}

ReadMessage readMessage(QXmlStreamReader& xml)
{
    ReadMessage read;
    // Must be known before the children are read, because readTranslation() chooses between a
    // single text and plural forms by it.
    read.message.isPlural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source"))
            read.key.source = text(xml);
        else if (xml.name() == QLatin1String("comment"))
            read.key.comment = text(xml);
        else if (xml.name() == QLatin1String("translation"))
            readTranslation(xml, read);
        else
            xml.skipCurrentElement();
    }
    return read;
}

// A context may be written in several elements of the same name: keys are met across all.
void readContext(QXmlStreamReader& xml, LocalizationCatalog& catalog, QSet<Key>& repeated)
{
    QString name;
    QList<ReadMessage> messages;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name"))
            name = text(xml);
        else if (xml.name() == QLatin1String("message"))
            messages.append(readMessage(xml));
        else
            xml.skipCurrentElement();
    }
    // Stored only once the whole element is read, so the context's name is known wherever it
    // stands among the messages.
    for (ReadMessage& each : messages) {
        // Vanished and obsolete messages neither enter the catalog nor make a present one count as
        // repeated.
        if (!each.isPresent)
            continue;
        each.key.context = name;
        // Has to come before the insert, after which the key would always be found. Being a set,
        // repeated holds a key once even when it is met three times.
        if (catalog.messages.contains(each.key))
            repeated.insert(each.key);
        catalog.messages.insert(each.key, each.message);
    }
}

[[noreturn]] void fail(const QString& fileName, const QString& reason, qint64 line)
{
    throw LocalizationProblem(fileName + QStringLiteral(": ") + reason + QStringLiteral(" (line ")
                              + QString::number(line) + QLatin1Char(')'));
}

} // namespace

QString Key::written() const
{
    // The source "Open" in the context "Menu" with the comment "verb" is shown as “Open” (Menu,
    // verb).
    const QString where = comment.isEmpty() ? context : context + QStringLiteral(", ") + comment;
    return QStringLiteral("\u201C") + source + QStringLiteral("\u201D (") + where + QLatin1Char(')');
}

QString LocalizationCatalog::languageOf(const QString& fileName)
{
    const QLatin1String prefix(kPrefix);
    const QLatin1String extension(kExtension);
    // The size test rejects a name with nothing between prefix and extension, and one where the
    // two overlap. With a prefix of 4 characters and an extension of 3, a name of 9 leaves a
    // language of 2.
    if (!fileName.startsWith(prefix) || !fileName.endsWith(extension)
        || fileName.size() <= prefix.size() + extension.size())
        return {};
    return fileName.mid(prefix.size(), fileName.size() - prefix.size() - extension.size());
}

LocalizationCatalog LocalizationCatalog::read(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LocalizationProblem(fileName + QStringLiteral(": ") + file.errorString());
    return parse(file.readAll(), fileName);
}

LocalizationCatalog LocalizationCatalog::parse(const QByteArray& bytes, const QString& fileName)
{
    LocalizationCatalog catalog;
    catalog.fileName = fileName;
    catalog.language = languageOf(fileName);
    QXmlStreamReader xml(bytes);
    // Without a root element there is either an XML error, whose text is used, or simply nothing
    // to read.
    if (!xml.readNextStartElement()) {
        fail(fileName, xml.hasError() ? xml.errorString() : QStringLiteral("no translations"), xml.lineNumber());
    }
    if (xml.name() != QLatin1String("TS"))
        fail(fileName, QStringLiteral("not a translation file"), xml.lineNumber());
    QSet<Key> repeated;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("context"))
            readContext(xml, catalog, repeated);
        else
            xml.skipCurrentElement();
    }
    // Whatever follows the root must still be well-formed.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    // On an error readNextStartElement() returns false just as at an element's end, so the loops
    // above unwind quietly. Without this check a file cut off halfway would pass as a shorter
    // catalog.
    if (xml.hasError())
        fail(fileName, xml.errorString(), xml.lineNumber());
    catalog.repeated = QList<Key>(repeated.begin(), repeated.end());
    // A set's iteration order isn't fixed, so sorting gives the repeated keys the same order on
    // every run.
    std::sort(catalog.repeated.begin(), catalog.repeated.end());
    return catalog;
}

} // namespace pm
