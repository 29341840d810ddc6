#pragma once
// The "--updates" suite's section "Release archive": the app copied out of a release archive, and
// the archives refused.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateArchiveChecks : public UpdateChecks {
public:
    explicit UpdateArchiveChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkArchive();

private:
    // Whether extracting the archive was refused as it must be, and what was found otherwise.
    struct Refusal {
        bool passed = false;
        QString detail;
    };

    void checkLinkedArchive(const QString& staging, const QString& unpacked);
    static Refusal refusal(const QString& archive, const QString& staging, const QString& unpacked);
};

} // namespace pm
