#pragma once

#include "data/print/pdf_download_service.h"

#include <chrono>
#include <memory>

class HttpClient;

// Downloads the invoice over the shared back-office client, so it carries the
// same base URL, headers and bearer token as every other call.
class PdfDownloadServiceImpl : public PdfDownloadService
{
public:
    explicit PdfDownloadServiceImpl(std::shared_ptr<HttpClient> httpClient,
                                    std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30));

    QCoro::Task<PdfDownloadResult> downloadOrderPdf(QString orderId) override;

private:
    std::shared_ptr<HttpClient> m_httpClient;
    std::chrono::milliseconds m_receiveTimeout;
};
