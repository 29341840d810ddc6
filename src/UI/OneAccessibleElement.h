#pragma once
// Makes every widget of a class one accessible element: static text named by the widget's
// accessible name, its child widgets not exposed, so a screen reader reads a symbol and its
// sentence as one line. Keeps the set of such classes. Main thread.

namespace pm::OneAccessibleElement {

// A widget's property that such an element reports as its accessible value, when set.
inline constexpr char kValueProperty[] = "accessibleValue";

// `className` as the meta-object names it ("pm::StatusLabel"); its subclasses follow it.
// Calling it again for a class changes nothing.
void install(const char* className);

} // namespace pm::OneAccessibleElement
