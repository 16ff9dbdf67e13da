#pragma once

#include <QObject>

#include <vector>

// Records every state a holder publishes, in order.
template <typename Holder> class StateRecorder
{
public:
    using State = std::decay_t<decltype(std::declval<Holder&>().state())>;

    explicit StateRecorder(Holder& holder) : m_holder(holder)
    {
        QObject::connect(&holder, &Holder::stateChanged, &m_context,
                         [this] { m_states.push_back(m_holder.state()); });
    }

    const std::vector<State>& states() const { return m_states; }
    void clear() { m_states.clear(); }

private:
    Holder& m_holder;
    QObject m_context;
    std::vector<State> m_states;
};
