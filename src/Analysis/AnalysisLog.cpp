/*
 * Delegates to the activity log, fixing the category to analysis.
 */
#include "Analysis/AnalysisLog.h"

#include "Activity/ActivityLog.h"

namespace pm {

ActivityLogFunction AnalysisLog::function()
{
    return ActivityLog::function(ActivityEntry::Category::analysis);
}

} // namespace pm
