#pragma once
// The footer of a resizable sheet: within the sheet's margin, a row that ends in the sheet's
// buttons and is led by what the sheet puts before them, the lines the sheet puts above it, and
// a slot for one status line at a time, leading the row or below it, cut at three lines. The
// sheet adds its parts in the order it wants them read, then ends the row with the buttons.
// Owns its buttons and the status line. Main thread.

#include <QString>
#include <QWidget>
#include <optional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace pm {

class SheetFooter : public QWidget {
    Q_OBJECT

public:
    // The buttons that end the row: Close alone, the default; Cancel alone; or Cancel and the
    // sheet's action, the action the default. Close and Cancel reject the sheet.
    enum class Buttons { close, cancel, cancelAndAction };
    // Where the status line goes, if the footer has one.
    enum class StatusPlace { none, leadingTheRow, belowTheRow };

    // What the status line shows: a failure, whose text can be selected, a warning, or a note.
    struct Status {
        enum class Kind { failure, warning, note };
        Kind kind = Kind::note;
        QString text;
        bool operator==(const Status&) const = default;
    };

    // `spacing` parts the row's parts and the footer's lines.
    SheetFooter(QDialog& sheet, StatusPlace statusPlace, int spacing);

    // None for the buttons the footer doesn't have, or before endWith.
    QPushButton* closeButton() const { return m_close; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* actionButton() const { return m_action; }
    // None while no status is shown.
    QWidget* statusLine() const { return m_statusLine; }

    // Above the row, after those added before.
    void addAbove(QWidget* line);
    // Leads the row, taking the room the buttons leave up to its own largest width.
    void lead(QWidget* widget);
    // Ends the row with the buttons, after everything else was added; `action` titles the
    // action button.
    void endWith(Buttons buttons, const QString& action = {});
    // In place of the status line shown; none shows no line.
    void showStatus(const std::optional<Status>& status);

private:
    QDialog& m_sheet;
    QVBoxLayout* m_column;
    QHBoxLayout* m_row;
    int m_linesAbove = 0;
    QVBoxLayout* m_statusSlot = nullptr;
    QWidget* m_statusLine = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_action = nullptr;
};

} // namespace pm
