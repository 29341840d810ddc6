// A translation file found in the translations folder: any bytes are read without a fault or
// end in the one kind of problem, whose sentence names the file; the keys a context holds
// twice are keys the file holds.

#include "FuzzCheck.h"
#include "SelfTests/Localization/LocalizationCatalog.h"
#include "SelfTests/Localization/LocalizationProblem.h"

#include <cstdint>

using pm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("parleyminder_de.ts");
    try {
        const pm::LocalizationCatalog catalog = pm::LocalizationCatalog::parse(bytes, name);
        check(catalog.language == QLatin1String("de"), "the language comes from the file's name");
        for (const pm::LocalizationCatalog::Key& key : catalog.repeated)
            check(catalog.messages.contains(key), "a key held twice is a key of the file");
    } catch (const pm::LocalizationProblem& problem) {
        check(problem.localizedDescription().startsWith(name + QStringLiteral(": ")), "a problem names the file");
    }
    return 0;
}
