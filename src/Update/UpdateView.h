#pragma once
// The Software Update window: the application's icon beside a title, a message, the phase's
// details (a progress bar with the download's counts, the "What's New" notes, the relaunch
// note) and its buttons, drawn from an UpdateViewState. Content 500 px wide; the window's
// height follows its content, keeping its top-left corner. Owns its widgets. Main thread.

#include "Update/UpdateViewState.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;

namespace pm {

class StatusLabel;

class UpdateView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kContentWidth = 500;
    static constexpr int kMargin = 20;
    static constexpr int kNotesMinimumHeight = 60;
    static constexpr int kNotesMaximumHeight = 160;

    using OpenLink = std::function<void(const QUrl& url)>;

    // openLink: opens a release-notes link the user clicked; only http, https and mailto reach it.
    explicit UpdateView(OpenLink openLink, QWidget* parent = nullptr);
    ~UpdateView() override;

    void render(const UpdateViewState& state);

    // For the checks: the pieces as shown.
    QTextBrowser* notesBrowser() const { return m_notes; }
    QProgressBar* bar() const { return m_bar; }

Q_SIGNALS:
    void installRequested();
    void closeRequested();
    // The window closed, by whatever means.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void renderNotes(const std::optional<QString>& notes);
    void renderRelaunchNote(const std::optional<QString>& note);
    void renderButtons(const QList<UpdateViewState::Button>& buttons);
    void openLink(const QUrl& url);
    void fitHeight();
    QPushButton* buttonFor(UpdateViewState::Button::Action action) const;

    OpenLink m_openLink;
    std::optional<UpdateViewState> m_state;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_notesPane = nullptr;
    QTextBrowser* m_notes = nullptr;
    QVBoxLayout* m_column = nullptr;
    StatusLabel* m_relaunchNote = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_install = nullptr;
};

} // namespace pm
