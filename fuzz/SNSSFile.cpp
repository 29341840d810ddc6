// A browser's session file: read from memory, it gives nothing exactly when it doesn't start
// as a session file; every address it gives is non-empty and, unless bytes that aren't UTF-8
// were replaced, lies in the input; read from a file, it gives the same.

#include "FuzzCheck.h"
#include "Platform/BrowserTabs/SNSSReader.h"
#include "ScratchFolder.h"

#include <cstdint>

namespace {

using pm::fuzz::check;

constexpr QChar kReplacement(0xFFFD);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QStringList> urls = pm::SNSSReader::openTabURLs(QByteArrayView(bytes));
    check(urls.has_value() == (bytes.size() >= 8 && bytes.startsWith("SNSS")),
          "only bytes that start as a session file are read");
    if (urls) {
        for (const QString& url : *urls) {
            check(!url.isEmpty(), "an open tab's address is never empty");
            check(url.contains(kReplacement) || bytes.contains(url.toUtf8()), "an address comes from the input");
        }
    }
    const QString path = pm::fuzz::scratchFolder() + QStringLiteral("/Session_1");
    pm::fuzz::writeFile(path, bytes);
    check(pm::SNSSReader::openTabURLs(path) == urls, "a file reads as its bytes do");
    return 0;
}
