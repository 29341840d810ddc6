#pragma once
// The Activity window: "Log" and "Audio Processes" as two exclusive buttons centred on top,
// under them the Log tab or the page of audio processes. Closing hides it; moves and resizes
// are reported so that the frame can be remembered; it is never made smaller than its content. Owns its pages; main thread.

#include "UI/ActivityWindowNavigation.h"

#include <QWidget>
#include <functional>

class QPushButton;
class QStackedWidget;

namespace pm {

class ActivityLogView;
class ActivityLogViewModel;

class ActivityWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{780, 520};
    static constexpr QSize kMinimumSize{640, 360};

    // The processes page is made by the function when given, else left empty.
    ActivityWindow(ActivityWindowNavigation& navigation, ActivityLogViewModel& logModel,
                   const std::function<QWidget*(QWidget* parent)>& processesPage);

    ActivityLogView* logView() const { return m_logView; }
    QWidget* processesPage() const { return m_processes; }
    QPushButton* tabButton(ActivityWindowNavigation::Tab tab) const;
    // The page showing now.
    QWidget* currentPage() const;

Q_SIGNALS:
    void frameChanged();

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTab();
    // Never smaller than the content allows.
    void fitMinimumToContent();

    ActivityWindowNavigation& m_navigation;
    QPushButton* m_logButton;
    QPushButton* m_processesButton;
    QStackedWidget* m_pages;
    ActivityLogView* m_logView;
    QWidget* m_processes;
};

} // namespace pm
