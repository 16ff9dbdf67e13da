#pragma once

#include <QString>

#include <expected>

// A failure reported to the cashier: an HTTP status for refusals of the back
// office, or a negative local code.
struct Failture {
    int code = 0;
    QString message;

    bool operator==(const Failture&) const = default;
};

// "A failure or the value": what every repository operation and use case yields.
template <typename T> using Result = std::expected<T, Failture>;
