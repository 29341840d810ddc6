#pragma once
// What the General tab's Updates section reads from the updater and asks of it: whether there
// is a feed at all, the running version, the last check and "Check Now". The updater gives the
// tab one of these; without one the section is absent. Main thread.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

namespace pm {

class UpdatesSource : public QObject {
    Q_OBJECT

public:
    // False without a feed address: the section is left out.
    virtual bool isConfigured() const = 0;
    // The running application's marketing version, without the build ("0.3.0").
    virtual QString version() const = 0;
    virtual std::optional<QDateTime> lastCheck() const = 0;
    // What the menu's command for updates does too.
    virtual void checkNow() = 0;

Q_SIGNALS:
    // Any of the values above changed.
    void changed();

protected:
    explicit UpdatesSource(QObject* parent = nullptr);
};

} // namespace pm
