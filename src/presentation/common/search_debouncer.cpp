/*
 * Keeps the latest text and one single-shot timer, which each restart() sets back to the full
 * delay; when it runs out, the callback gets that text.
 */
#include "presentation/common/search_debouncer.h"

SearchDebouncer::SearchDebouncer(std::chrono::milliseconds delay, OnSearch onSearch)
    : m_onSearch(std::move(onSearch))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        m_onSearch(m_text.isEmpty() ? std::nullopt : std::optional<QString>(m_text));
    });
}

void SearchDebouncer::restart(const QString& text)
{
    m_text = text;
    m_timer.start();
}

void SearchDebouncer::cancel()
{
    m_timer.stop();
}
