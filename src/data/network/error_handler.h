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

private:
    static Failture fromTransport(const TransportError& error);
    static Failture fromBadResponse(const HttpResponse& response);
};
