#include "data/print/pdf_download_service_impl.h"

#include "data/network/app_api.h"
#include "data/network/error_handler.h"
#include "data/network/http_client.h"

namespace
{
// Reported in the words the rest of the back-office path uses: the back
// office's own message for a refusal, the failure kind's name otherwise.
PdfDownloadError downloadError(const TransportError& error)
{
    ErrorHandler handler;
    handler.handle(ApiError(error));
    return PdfDownloadError{handler.failture.message};
}
} // namespace

PdfDownloadServiceImpl::PdfDownloadServiceImpl(std::shared_ptr<HttpClient> httpClient,
                                               std::chrono::milliseconds receiveTimeout)
    : m_httpClient(std::move(httpClient)), m_receiveTimeout(receiveTimeout)
{
}

QCoro::Task<PdfDownloadResult> PdfDownloadServiceImpl::downloadOrderPdf(QString orderId)
{
    // Held by this frame: the registry may drop this service meanwhile.
    const std::shared_ptr<HttpClient> http = m_httpClient;
    const std::optional<QString> path = AppServiceClient::orderPath(orderId, QStringLiteral("/pdf"));
    if (!path)
        co_return std::unexpected(downloadError(
            TransportError{TransportError::Kind::other, QStringLiteral("no order id"), std::nullopt}));

    HttpRequest request{
        .method = "GET",
        .path = *path,
        .query = {{QStringLiteral("size"), QStringLiteral("1")}},
        .body = std::nullopt,
        .headers = {},
        .receiveTimeout = m_receiveTimeout,
    };
    auto sent = http->send(std::move(request));
    const HttpResult answer = co_await sent;
    if (!answer)
        co_return std::unexpected(downloadError(answer.error()));
    if (answer->body.isEmpty())
        co_return std::unexpected(
            PdfDownloadError{QStringLiteral("Exception: Failed to download PDF: empty response")});
    co_return DownloadedPdf{answer->body};
}
