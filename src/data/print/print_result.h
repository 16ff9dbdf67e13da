#pragma once

#include <QString>

struct PrintResult {
    bool success = false;
    QString message; // for the cashier, Arabic

    static PrintResult error(const QString& message) { return {false, message}; }

    bool operator==(const PrintResult&) const = default;
};

// The sales screen's print progress.
enum class PrintStatus { idle, printing, success, error };
