#pragma once
// What a caller of the model catalog's refresh asks for besides the capability's lists, by
// name, so that a call reads what it wants. A plain value; main thread, like the catalog.

namespace pm {

struct CatalogRefreshOptions {
    // The speech table too, from the update feed (the user lets the app check for updates).
    bool fromUpdateServer = false;
    // A picker is about to show: OpenRouter's list even without a key, and the lists of the
    // routes listed with the user's own key.
    bool forPicker = false;

    bool operator==(const CatalogRefreshOptions&) const = default;
};

} // namespace pm
