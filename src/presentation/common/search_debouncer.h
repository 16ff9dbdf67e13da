#pragma once

#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// Waits until typing pauses before searching: every restart() drops the
// pending text, and only the last one reaches `onSearch` (none for "").
class SearchDebouncer
{
public:
    using OnSearch = std::function<void(std::optional<QString>)>;

    SearchDebouncer(std::chrono::milliseconds delay, OnSearch onSearch);

    void restart(const QString& text);
    void cancel();

private:
    QTimer m_timer;
    QString m_text;
    OnSearch m_onSearch;
};
