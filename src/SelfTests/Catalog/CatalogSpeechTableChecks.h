#pragma once
// The "--catalog" suite's section on speech-models.json and the bundled snapshot.
// Counts through the suite's run and works in its folder; owns nothing. Main thread, the loop turning.

#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

class CatalogSpeechTableChecks : public CatalogChecks {
public:
    explicit CatalogSpeechTableChecks(const CatalogChecks& suite)
        : CatalogChecks(suite)
    {
    }

    void checkSpeechTable();
};

} // namespace pm
