#pragma once

#include "data/print/invoice_print_service.h"
#include "domain/models/create_order_input.h"
#include "domain/usecases/pos_usecases.h"
#include "presentation/common/state_holder.h"
#include "presentation/home/viewModel/home_event.h"
#include "presentation/home/viewModel/home_state.h"
#include "presentation/home/viewModel/product_search_index.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <utility>

class AppPrefs;

// The state machine of the sales screen: cart and totals, catalogue search
// and filters, checkout and the receipt print that follows it.
//
// Each event starts its handler at once; handlers that wait (loading,
// checkout, printing, VAT choice, barcode lookups) interleave with the events
// that arrive meanwhile.
class HomeBloc : public StateHolder<HomeState>
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultPrintTimeLimit{60'000};
    // The load's failure when the stored VAT options cannot be read: selling
    // would book every sale at 0 % VAT, a login fetches them again.
    static inline const QString unreadableVatOptions =
        QStringLiteral("The stored VAT options cannot be read. Log in again to fetch them.");

    HomeBloc(std::shared_ptr<GetProductsUsecase> getProducts,
             std::shared_ptr<GetCategoriesUsecase> getCategories,
             std::shared_ptr<GetPaymentMethodsUsecase> getPaymentMethods,
             std::shared_ptr<GetDefaultClientUsecase> getDefaultClient,
             std::shared_ptr<CreateOrderUsecase> createOrder,
             std::shared_ptr<InvoicePrintService> printService, std::shared_ptr<AppPrefs> prefs,
             std::chrono::milliseconds printTimeLimit = defaultPrintTimeLimit, QObject* parent = nullptr);

    // Starts the event's handler; ignored once the bloc is closed.
    void add(HomeEvent event);

    static double calculateCartSubtotal(const QList<CartItem>& lines);
    static int calculateGridColumnCount(bool isSidebarCollapsed, double screenWidth);
    // The order for the state's cart; fails when no customer is chosen.
    static std::expected<CreateOrderInput, QString> buildCreateOrderInput(const HomeLoaded& state);

    // The products that pass the filters, in list order.
    QList<Product> applyFilters(const QList<Product>& products, std::optional<int> brandId,
                                std::optional<int> categoryId, const std::optional<QString>& searchQuery,
                                std::optional<int> subCategoryId);

private:
    struct Handlers;

    QCoro::Task<> loadInitialData(LoadInitialData event);
    void searchProducts(const SearchProducts& event);
    void filterByCategory(const FilterByCategory& event);
    void filterBySubCategory(const FilterBySubCategory& event);
    void filterByBrand(const FilterByBrand& event);
    void addToCart(const AddToCart& event);
    void removeFromCart(const RemoveFromCart& event);
    void clearCart();
    void updateCartItem(const UpdateCartItem& event);
    void selectClient(const SelectClient& event);
    void toggleDefaultCustomer();
    void toggleSidebar();
    void selectPaymentMethod(const SelectPaymentMethod& event);
    QCoro::Task<> selectVat(SelectVat event);
    QCoro::Task<> checkout();
    QCoro::Task<std::optional<HomeLoaded>> tryRebaseForMismatch();
    QCoro::Task<> printReceipt(PrintReceipt event);
    void resetWarning();
    QCoro::Task<> scanBarcode(ScanBarcode event);

    const HomeLoaded* loadedState() const { return std::get_if<HomeLoaded>(&state()); }
    // Copies the loaded state, lets `change` edit the copy and publishes it.
    // Before the catalogue has loaded there is nothing to change: false.
    template <typename Change> bool updateLoaded(Change&& change)
    {
        const HomeLoaded* current = loadedState();
        if (!current)
            return false;
        HomeLoaded next = *current;
        std::forward<Change>(change)(next);
        emitState(std::move(next));
        return true;
    }
    // Narrows the catalogue of `state` by its own search and filters.
    void refilter(HomeLoaded& state);
    // The search index over `products`, made anew when the catalogue changed.
    const ProductSearchIndex& indexFor(const QList<Product>& products);
    void failCheckoutUnexpectedly(const QString& error);
    // Publishes the error view's state. The sale it interrupts (cart,
    // customer, walk-in switch, payment method, VAT choice) is kept, and the
    // next load that succeeds (the error view's reload) takes it up again.
    void publishError(const QString& message);
    void resumeInterruptedSale(HomeLoaded& loaded);
    // After a wait: whether the bloc still lives and takes events.
    static bool stillOpen(const QPointer<HomeBloc>& self) { return self && !self->isClosed(); }

    std::shared_ptr<GetProductsUsecase> m_getProducts;
    std::shared_ptr<GetCategoriesUsecase> m_getCategories;
    std::shared_ptr<GetPaymentMethodsUsecase> m_getPaymentMethods;
    std::shared_ptr<GetDefaultClientUsecase> m_getDefaultClient;
    std::shared_ptr<CreateOrderUsecase> m_createOrder;
    std::shared_ptr<InvoicePrintService> m_printService;
    std::shared_ptr<AppPrefs> m_prefs;
    std::chrono::milliseconds m_printTimeLimit;

    double m_screenWidth = 0.0; // of the last LoadInitialData; window resizes do not change the grid
    bool m_printInProgress = false;
    ProductSearchIndex m_searchIndex;
    std::optional<HomeLoaded> m_interruptedSale;
};
