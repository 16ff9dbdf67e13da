#pragma once

#include "data/network/api_error.h"
#include "data/network/failture.h"

// Turns a failed back-office call into the failure shown to the cashier.
class ErrorHandler
{
public:
    ErrorHandler() = default;

    // Stores the result in failture.
    void handle(const ApiError& error);

    Failture failture;

    // The failures of answers this client refuses itself (code -5, as the
    // repository's own failures).
    static inline const QString redirectRefusedMessage = QStringLiteral("Redirect to another server refused");
    static inline const QString answerTooLargeMessage = QStringLiteral("Answer too large");

private:
    static Failture fromTransport(const TransportError& error);
    static Failture fromBadResponse(const HttpResponse& response);
};
