#pragma once
// The menu of transcription languages: "Automatic", then the offered languages and any other
// chosen code, each checked while chosen; it edits the stored list of codes separated by ", ".
// Its statics read and describe such a list. The menu's items are made again each time it opens.
// Main thread; the statics are pure and may run anywhere.

#include <QString>
#include <QStringList>
#include <QToolButton>
#include <functional>

class QMenu;

namespace pm {

class LanguageMenu : public QToolButton {
    Q_OBJECT

public:
    // The codes always offered, in this order.
    static const QStringList& offered();

    // The stored text split at ",", each piece trimmed of spaces and tabs, empty ones dropped.
    static QStringList codes(const QString& stored);
    // "French (France)"; the code itself when it names no language.
    static QString name(const QString& code);
    // "Automatic", or the names of the codes joined by ", ".
    static QString summary(const QString& stored);
    // The offered codes and every other chosen one, by name in the file manager's order.
    static QStringList choices(const QString& stored);
    // The first occurrence removed, or the code appended; in the stored form.
    static QString toggling(const QString& code, const QString& stored);

    // read: the stored text now; write: stores a new one.
    LanguageMenu(std::function<QString()> read, std::function<void(const QString&)> write, QWidget* parent = nullptr);

    // Shows the summary of what read gives now.
    void update();
    // The menu as it is made when it opens.
    QMenu* rebuiltMenu();

    // Wider than a plain tool button by the menu's arrow, which stands beside the title.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int arrowWidth() const;

    std::function<QString()> m_read;
    std::function<void(const QString&)> m_write;
    QMenu* m_menu = nullptr;
};

} // namespace pm
