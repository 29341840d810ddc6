#pragma once
// The plain clauses the provider clients put in their unexpected-answer errors about model
// lists and the addresses they ask them at. Constants; any thread.

namespace pm::ModelListText {

inline constexpr char kUnreadable[] = "the model list couldn't be read";
inline constexpr char kBadAddress[] = "bad address";

} // namespace pm::ModelListText
