#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the back office answered: the status and the raw body.
struct HttpResponse {
    int status = 0;
    QByteArray body;

    bool operator==(const HttpResponse&) const = default;
};

// A request that did not yield a 2xx answer.
struct TransportError {
    enum class Kind {
        connectionTimeout,
        sendTimeout,
        receiveTimeout,
        badCertificate,
        badResponse, // status outside 200-299; the response is attached
        cancel,
        connectionError, // refused, host not found, unreachable
        redirectRefused, // a redirect that would leave the origin of the request
        answerTooLarge,  // over HttpLimits::maxAnswerBytes
        other,
    };

    Kind kind = Kind::other;
    QString description; // the network layer's own words, for diagnostics only
    std::optional<HttpResponse> response;

    bool operator==(const TransportError&) const = default;
};
