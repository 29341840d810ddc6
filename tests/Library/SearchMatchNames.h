#pragma once
// The recordings a search found, by their names, sorted: what a failing check of the search
// prints readably. Header-only; the test's thread.

#include <QFileInfo>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace pm::test {

inline std::vector<std::string> names(const std::optional<QSet<QString>>& found)
{
    std::vector<std::string> sorted;
    for (const QString& url : found.value_or(QSet<QString>{QStringLiteral("<stopped>")}))
        sorted.push_back(QFileInfo(url).completeBaseName().toStdString());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace pm::test
