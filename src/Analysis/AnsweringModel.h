#pragma once
// The model that answered in place of the one asked (a provider's server-side fallback):
// its id as the provider names it and its display name. A plain value; any thread.

#include <QString>

namespace pm {

struct AnsweringModel {
    QString id;
    QString name;

    bool operator==(const AnsweringModel&) const = default;
};

} // namespace pm
