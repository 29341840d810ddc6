#pragma once
// Shows which button has the keyboard focus, whatever draws the button: after a focused push
// button, tool button or other plain button paints itself, a 2 px frame in the palette's
// highlight colour goes over its edge. The style's own focus mark is the same for a focused
// and an unfocused default button, and buttons drawn by a style sheet or by hand have none.
// A list drawn without a frame and a text view get the same frame inside their viewport.
// Check boxes and radio buttons keep the style's mark. Owns one application-wide event
// filter; main thread.

namespace pm::FocusFrame {

inline constexpr int kWidth = 2;

// Installs the filter on the application; calling it again changes nothing.
void install();

} // namespace pm::FocusFrame
