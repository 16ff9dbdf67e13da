#pragma once

#include <QString>

#include <optional>
#include <utility>

struct PrintResult {
    PrintResult(bool success = false, QString message = {}, std::optional<QString> warning = std::nullopt)
        : success(success), message(std::move(message)), warning(std::move(warning))
    {
    }

    bool success = false;
    QString message; // for the cashier, Arabic
    // Printed, but a printer needs attention soon (paper near its end) or one of
    // two printers did not print because of its state; Arabic.
    std::optional<QString> warning;

    static PrintResult error(const QString& message) { return {false, message}; }

    bool operator==(const PrintResult&) const = default;
};

// The sales screen's print progress.
enum class PrintStatus { idle, printing, success, error };
