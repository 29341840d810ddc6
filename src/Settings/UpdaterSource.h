#pragma once
// The updater as the General tab's Updates section reads it. Holds a reference to the updater,
// which outlives it; main thread.

#include "Settings/UpdatesSource.h"

namespace pm {

class Updater;

class UpdaterSource : public UpdatesSource {
    Q_OBJECT

public:
    explicit UpdaterSource(Updater& updater, QObject* parent = nullptr);

    bool isConfigured() const override;
    QString version() const override;
    std::optional<QDateTime> lastCheck() const override;
    void checkNow() override;

private:
    Updater& m_updater;
};

} // namespace pm
