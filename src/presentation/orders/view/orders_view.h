#pragma once

#include "data/print/invoice_pdf_opener.h"
#include "presentation/base/list_page.h"

#include <QTimer>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class LoadingOverlay;
class MessageBar;
class OrdersCubit;
struct OrdersLoaded;

// The order history: past orders page by page as a table (wide) or cards
// (narrow), search, one selected order to reprint, and invoice downloads that
// open in the desktop's PDF viewer.
class OrdersView : public ListPage
{
    Q_OBJECT
public:
    using InvoiceOpener = std::function<std::expected<OpenResult, QString>(const InvoicePdfData&)>;

    struct Options {
        std::chrono::milliseconds searchDelay{500};
        // How long a message stays in the state before the screen clears it.
        std::chrono::milliseconds clearErrorDelay{5000};
        InvoiceOpener openInvoice = [](const InvoicePdfData& data) { return openInvoicePdf(data); };
    };

    OrdersView(std::shared_ptr<OrdersCubit> cubit, AppNavigation& navigation, Options options,
               QWidget* parent = nullptr);
    OrdersView(std::shared_ptr<OrdersCubit> cubit, AppNavigation& navigation, QWidget* parent = nullptr);

    LoadingOverlay* overlay() const { return m_overlay; }
    MessageBar* messageBar() const { return m_messageBar; }
    QPushButton* printButton() const { return m_printButton; }

private:
    void onState();
    void redraw();
    QWidget* header();
    QWidget* loadedContent(const OrdersLoaded& state);
    void react(const OrdersLoaded& state);
    void openDownloaded(const InvoicePdfData& invoice);
    void showMessage(const QString& message, bool success);

    std::shared_ptr<OrdersCubit> m_cubit;
    Options m_options;
    LoadingOverlay* m_overlay;
    MessageBar* m_messageBar;
    QPushButton* m_printButton = nullptr;
    QTimer m_clearError;
    bool m_wasPrinting = false;
    // The message last shown and whether it was a clean reprint, so the same
    // message keeps its colour when later states repeat it.
    std::optional<QString> m_lastMessage;
    bool m_lastMessageIsSuccess = false;
    bool m_invoiceClearPending = false;
};
