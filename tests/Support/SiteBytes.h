#pragma once
// The product's web address as transcripts hold it, in UTF-8: the search takes it out of every
// transcript. Header-only; any thread.

#include "Core/ParleyminderAddresses.h"

#include <QByteArray>

namespace pm::test {

inline const QByteArray kSite = ParleyminderAddresses::siteURL().toUtf8();

} // namespace pm::test
