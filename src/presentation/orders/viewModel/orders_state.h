#pragma once

#include "data/print/invoice_pdf_data.h"
#include "domain/models/order.h"
#include "domain/models/pagination.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

struct OrdersInitial {
    bool operator==(const OrdersInitial&) const = default;
};

struct OrdersLoading {
    bool operator==(const OrdersLoading&) const = default;
};

struct OrdersLoaded {
    QList<Order> orders;
    std::optional<Pagination> pagination;
    std::optional<QString> searchQuery;
    QStringList selectedOrderIds; // at most one id
    bool isLoadingMore = false;
    bool isPrinting = false;
    std::optional<QString> downloadingOrderId;
    std::optional<InvoicePdfData> downloadedInvoice; // waiting to be opened by the screen
    std::optional<QString> errorMessage;             // one-shot: reprint summary or download failure

    bool operator==(const OrdersLoaded&) const = default;
};

struct OrdersError {
    QString message;

    bool operator==(const OrdersError&) const = default;
};

using OrdersState = std::variant<OrdersInitial, OrdersLoading, OrdersLoaded, OrdersError>;
