#include "data/network/data_source.h"

namespace
{
struct KindInfo {
    int code;
    const char* name;
};

KindInfo info(DataSource kind)
{
    switch (kind) {
    case DataSource::success:
        return {200, "success"};
    case DataSource::noContent:
        return {201, "noContent"};
    case DataSource::badRequest:
        return {400, "badRequest"};
    case DataSource::forbidden:
        return {403, "forbidden"};
    case DataSource::unautorised:
        return {401, "unautorised"};
    case DataSource::notFound:
        return {404, "notFound"};
    case DataSource::internalServerError:
        return {500, "internalServerError"};
    case DataSource::recieveTimeOut:
        return {-2, "recieveTimeOut"};
    case DataSource::cacheError:
        return {-3, "cacheError"};
    case DataSource::noInternetConnection:
        return {-1, "noInternetConnection"};
    case DataSource::unknown:
        return {-5, "unknown"};
    case DataSource::connectionTimeout:
        return {-4, "connectionTimeout"};
    case DataSource::cancel:
        return {-6, "cancel"};
    }
    return {-5, "unknown"};
}
} // namespace

QString dataSourceName(DataSource kind)
{
    return QString::fromLatin1(info(kind).name);
}

QString toString(DataSource kind)
{
    return QStringLiteral("DataSource.") + dataSourceName(kind);
}

Failture toFailture(DataSource kind)
{
    const KindInfo i = info(kind);
    return Failture{i.code, QString::fromLatin1(i.name)};
}
