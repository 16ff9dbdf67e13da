#pragma once

#include <QObject>

#include <memory>
#include <utility>

class StateHolderBase;

// Sees the changes of every state holder; one is installed at start-up.
class StateObserver
{
public:
    virtual ~StateObserver() = default;
    virtual void onChange(const StateHolderBase& holder) { Q_UNUSED(holder); }
    virtual void onClose(const StateHolderBase& holder) { Q_UNUSED(holder); }
};

// The non-template half of every state holder, so that it can carry signals.
class StateHolderBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isClosed() const { return m_closed; }

    // Ends the holder: nothing is published afterwards. Pending work that
    // resumes later must check isClosed() (or a QPointer to the holder).
    virtual void close();

    static void setObserver(std::shared_ptr<StateObserver> observer);

Q_SIGNALS:
    // Published once per new state; read it with state().
    void stateChanged();
    void closed();

protected:
    void notifyChange();

private:
    bool m_closed = false;
};

// A state holder over a closed set of value states (a std::variant of structs
// with a defaulted operator==). Publishing a state equal to the current one
// does nothing.
template <typename State> class StateHolder : public StateHolderBase
{
public:
    explicit StateHolder(State initial, QObject* parent = nullptr)
        : StateHolderBase(parent), m_state(std::move(initial))
    {
    }

    const State& state() const { return m_state; }

protected:
    void emitState(State next)
    {
        if (isClosed() || next == m_state)
            return;
        m_state = std::move(next);
        Q_EMIT stateChanged();
        notifyChange();
    }

private:
    State m_state;
};
