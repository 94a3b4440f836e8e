// Scripted modal dialogs for the batch window tests: each showing takes the next step
// of the script, which fills in the dialog and presses its buttons, so no modal loop
// runs. A showing without a step is rejected and counted.
#pragma once

#include "batch/ModalRunner.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

namespace qvw::test {

class DialogScript {
public:
    using Step = std::function<void(QDialog&)>;

    void then(Step step) { m_steps.push_back(std::move(step)); }

    ModalRunner runner()
    {
        return [this](QDialog& d) {
            shown << d.objectName();
            if (m_steps.empty()) {
                ++unscripted;
                d.reject();
                return int(QDialog::Rejected);
            }
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            d.setResult(QDialog::Rejected);
            step(d);
            return d.result();
        };
    }

    int pending() const { return static_cast<int>(m_steps.size()); }

    QStringList shown;  // object names of the dialogs shown, in order
    int unscripted = 0;

private:
    std::deque<Step> m_steps;
};

} // namespace qvw::test
