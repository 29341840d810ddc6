#pragma once
// A small busy indicator centred in its space that appears only after 0.3 s: a load that ends
// sooner is never seen. Owns its countdown. Main thread.

#include "Foundation/Countdowns.h"

#include <QWidget>

class QProgressBar;

namespace pm {

class DelayedSpinner : public QWidget {
    Q_OBJECT

public:
    static constexpr double kDelaySeconds = 0.3;

    DelayedSpinner(Countdowns::Start countdowns, QWidget* parent = nullptr);
    ~DelayedSpinner() override;

    bool isShown() const;

private:
    QProgressBar* m_spinner = nullptr;
    Countdowns::Cancel m_cancel;
};

} // namespace pm
