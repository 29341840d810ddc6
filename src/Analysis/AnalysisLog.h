#pragma once
// The default log of the analysis components (the run and the answer engines): records into
// the shared activity log under the category analysis. Owns nothing; the function it gives
// may be called from any thread.

#include "Core/ActivityEntry.h"

namespace pm::AnalysisLog {

ActivityLogFunction function();

} // namespace pm::AnalysisLog
