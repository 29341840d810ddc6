#pragma once
// A view's values and the widgets bound to them, as RecorderPanelViewModel.h describes: one
// function computes every value the view shows as one struct; after an update, each binding
// whose part changed sets its widget, and no other. A binding lasts as long as its widget.
// Owns the values and the bindings. Main thread.

#include "UI/ViewModelBase.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pm {

template <typename Values>
class ViewModel : public ViewModelBase {
public:
    explicit ViewModel(std::function<Values()> compute, QObject* parent = nullptr)
        : ViewModelBase(parent)
        , m_compute(std::move(compute))
        , m_values(m_compute())
    {
    }

    const Values& values() const { return m_values; }

    // `apply` gets the part now, then after each update that changed it, while `widget` lives.
    template <typename Part, typename Apply>
    void bind(QObject* widget, Part Values::*part, Apply apply)
    {
        apply(m_values.*part);
        m_bindings.push_back(std::make_shared<Binding>(
            Binding{widget, [part, apply = std::move(apply)](const Values& before, const Values& now) {
                        if (!(before.*part == now.*part))
                            apply(now.*part);
                    }}));
    }

protected:
    bool recompute() override
    {
        Values now = m_compute();
        if (now == m_values)
            return false;
        const Values before = std::exchange(m_values, std::move(now));
        // A part may make rows whose widgets bind in turn: they start from the new values.
        const std::vector<std::shared_ptr<Binding>> bindings = m_bindings;
        for (const std::shared_ptr<Binding>& binding : bindings) {
            if (binding->widget)
                binding->apply(before, m_values);
        }
        std::erase_if(m_bindings, [](const std::shared_ptr<Binding>& binding) { return !binding->widget; });
        return true;
    }

private:
    struct Binding {
        QPointer<QObject> widget;
        std::function<void(const Values& before, const Values& now)> apply;
    };

    std::function<Values()> m_compute;
    Values m_values;
    std::vector<std::shared_ptr<Binding>> m_bindings;
};

} // namespace pm
