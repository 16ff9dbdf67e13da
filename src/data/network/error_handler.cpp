#include "data/network/error_handler.h"

#include "data/network/data_source.h"
#include "data/network/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
// The back office sends text, or now and then a list of texts; anything else
// still yields a failure with the HTTP status.
QString messageText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isArray() && !value.toArray().isEmpty() && value.toArray().first().isString())
        return value.toArray().first().toString();
    return QStringLiteral("Unknown error");
}
} // namespace

void ErrorHandler::handle(const ApiError& error)
{
    if (const auto* transport = std::get_if<TransportError>(&error))
        failture = fromTransport(*transport);
    else
        failture = toFailture(DataSource::unknown);
}

Failture ErrorHandler::fromTransport(const TransportError& error)
{
    using Kind = TransportError::Kind;
    switch (error.kind) {
    case Kind::connectionTimeout:
    case Kind::connectionError:
        return toFailture(DataSource::connectionTimeout);
    case Kind::sendTimeout:
    case Kind::receiveTimeout:
        return toFailture(DataSource::recieveTimeOut);
    case Kind::badCertificate:
        return toFailture(DataSource::badRequest);
    case Kind::cancel:
        return toFailture(DataSource::cancel);
    case Kind::badResponse:
        return error.response ? fromBadResponse(*error.response) : toFailture(DataSource::unknown);
    case Kind::redirectRefused:
        return {toFailture(DataSource::unknown).code, redirectRefusedMessage};
    case Kind::answerTooLarge:
        return {toFailture(DataSource::unknown).code, answerTooLargeMessage};
    case Kind::other:
        break;
    }
    return toFailture(DataSource::unknown);
}

Failture ErrorHandler::fromBadResponse(const HttpResponse& response)
{
    if (response.body.contains("<!DOCTYPE html>"))
        return toFailture(DataSource::unknown);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return toFailture(DataSource::unknown);

    const QJsonObject body = document.object();
    if (body.contains(QLatin1String("message")))
        return {response.status, messageText(body.value(QLatin1String("message")))};
    if (body.contains(QLatin1String("error")))
        return {response.status, messageText(body.value(QLatin1String("error")))};
    if (body.contains(QLatin1String("errors"))) {
        const QJsonObject fields = body.value(QLatin1String("errors")).toObject();
        // The first field as the back office wrote it: QJsonObject sorts its keys.
        const QList<QString> order = JsonReader::objectKeys(response.body, "errors");
        if (fields.isEmpty() || order.isEmpty())
            return {response.status, QStringLiteral("Unknown error")};
        return {response.status, messageText(fields.value(order.first()))};
    }
    return toFailture(DataSource::unknown);
}
