// The application's own links, as a later launch or xdg-open hands them over.
// Input: lines, each one address.

#include "App/ParleyminderLink.h"
#include "FuzzCheck.h"

#include <QString>
#include <cstdint>

namespace {

using pm::ParleyminderLink;
using pm::fuzz::check;

void checkLink(const QString& text)
{
    const std::optional<ParleyminderLink> link = ParleyminderLink::read(text);
    check(link == ParleyminderLink::read(text), "reading the same text gives the same link");
    if (!link)
        return;
    check(text.startsWith(QLatin1String("parleyminder:")), "only the scheme in lower case is read");
    QString otherCase = text;
    // The prefix check above guarantees a first character to replace. "parleyminder:x" becomes
    // "Parleyminder:x", which must not be read as a link.
    otherCase[0] = u'P';
    check(!ParleyminderLink::read(otherCase), "the scheme is compared as written");
    if (link->kind == ParleyminderLink::Kind::settings) {
        check(!link->checkout && !link->referral, "a settings link carries no account items");
        return;
    }
    // Goes one way only: a link may lack the value although the text has "checkout=", but a value
    // without that text would have come from nowhere. The referral below is held to the same rule.
    if (link->checkout)
        check(text.contains(QLatin1String("checkout=")), "a checkout value comes from a checkout item");
    if (link->referral)
        check(text.contains(QLatin1String("referral=")), "a referral value comes from a referral item");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Empty pieces are kept, so "a\n\nb" checks three texts, one of them empty.
    for (const QString& line : input.split(u'\n'))
        checkLink(line);
    return 0;
}
