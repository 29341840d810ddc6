#pragma once
// The account's entry in the menus: the credit line shown above "Add Credit…" while signed in
// with a balance read. Stateless; main thread.

#include <QString>
#include <optional>

namespace pm {

class ParleyminderAccountModel;

namespace AccountMenuItems {

// "Parleyminder credit: €4.20"; none while signed out or before the first read.
std::optional<QString> creditLine(const ParleyminderAccountModel& account);

} // namespace AccountMenuItems

} // namespace pm
