#pragma once
// How a check that lists its failures ends: its failure messages, each as "FAIL <name in lower case>: …",
// then its one summary line, and its status. Stateless; main thread.

#include <QString>
#include <QStringList>

namespace pm::CheckSummary {

// "<Name>: n/checks passed" after the failures, which say `failureName` when one is given;
// 0 when there were none, else 1.
int counted(const QString& name, const QStringList& failures, int checks, const QString& failureName = {});
// "<Name>: passed" or "<Name>: n failure(s)", followed by `after`; 0 when there were none.
int passedOrFailures(const QString& name, const QStringList& failures, const QString& after = {});

} // namespace pm::CheckSummary
