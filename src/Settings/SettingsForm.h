#pragma once
// The pieces the Settings tabs are built of, so that every tab looks the same: a titled
// section, a switch with an optional detail under it, and the caption-sized footer of a section.
// Texts are always shown as plain text. Stateless; main thread.

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace pm::SettingsForm {

// A section (untitled for an empty title) whose rows go into its vertical layout.
QGroupBox* section(const QString& title, QWidget* parent);
QVBoxLayout* rows(QGroupBox* section);

// A switch, with the detail wrapped under it in the secondary colour when there is one.
QCheckBox* addSwitch(QVBoxLayout* rows, const QString& title, const QString& detail = {});
// A detail or footer sentence: caption size, secondary colour, wrapping.
QLabel* caption(const QString& text, QWidget* parent);
// A secondary-coloured footer under the section's rows.
QLabel* addFooter(QVBoxLayout* rows, const QString& text);

} // namespace pm::SettingsForm
