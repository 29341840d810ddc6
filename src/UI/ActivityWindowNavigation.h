#pragma once
// Which tab the Activity window shows: the log or the audio processes. Starts on the log at
// every launch and is not stored. Main thread.

#include <QObject>

namespace pm {

class ActivityWindowNavigation : public QObject {
    Q_OBJECT

public:
    enum class Tab { log, processes };

    explicit ActivityWindowNavigation(QObject* parent = nullptr) : QObject(parent) {}

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);

Q_SIGNALS:
    void tabChanged();

private:
    Tab m_tab = Tab::log;
};

} // namespace pm
