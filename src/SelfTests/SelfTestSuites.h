#pragma once
// The table of the executable's self-check suites, in the order their flags are looked for: the
// one place that sees every suite's folder. A suite not built yet keeps its place without an
// entry. Main thread.

#include "SelfTests/Frame/SelfTest.h"

namespace pm {

QList<SelfTest::Suite> selfTestSuites();

} // namespace pm
