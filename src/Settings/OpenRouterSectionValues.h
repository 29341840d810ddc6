#pragma once
// What the OpenRouter section of the Models tab shows of its account: the status line, the
// Key and Spending limit rows, the region warning, the connect row and the connection's error.
// A plain value with pure functions; main thread.

#include "Settings/OpenRouterAccount.h"

#include <QString>
#include <optional>

namespace pm {

struct OpenRouterSectionValues {
    enum class Status { none, environment, saved, connected };
    Status status = Status::none;
    QString statusText;
    bool showsKey = false;
    OpenRouterAccount::KeyState keyState;
    QString label;    // checked: the key's name at OpenRouter
    QString summary;  // checked: the spending limit
    // failed for the region: the permitted region other than the chosen one, offered by "Use …".
    std::optional<OpenRouterAPI::Region> failedRegionChoice;
    std::optional<QString> regionWarning;
    std::optional<OpenRouterAPI::Region> warningRegionChoice;
    bool isConnecting = false;
    QString connectTitle;
    std::optional<QString> errorMessage;

    static OpenRouterSectionValues of(const OpenRouterAccount& account, OpenRouterAPI::Region chosen);

    // "This key may only be used in Europe.", or none when the key may be used in the region.
    static std::optional<QString> regionWarningText(const std::optional<QList<OpenRouterAPI::Region>>& allowed,
                                                    OpenRouterAPI::Region chosen);
    // "Use Europe"
    static QString useTitle(OpenRouterAPI::Region region);

    bool operator==(const OpenRouterSectionValues&) const = default;
};

} // namespace pm
