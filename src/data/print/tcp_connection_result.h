#pragma once

#include <QString>

#include <optional>

// What NativeTcpService::connect answers: open, or why not.
struct TcpConnectionResult {
    bool success = false;
    std::optional<QString> error; // absent on success

    static TcpConnectionResult connected() { return {true, std::nullopt}; }
    // Named so because a static "error" would clash with the field of that name.
    static TcpConnectionResult failure(const QString& message) { return {false, message}; }

    bool operator==(const TcpConnectionResult&) const = default;
};
