#include "presentation/home/viewModel/home_bloc.h"

#include "app/app_prefs.h"
#include "data/print/order_receipt_data.h"
#include "presentation/common/start_detached.h"
#include "presentation/common/with_time_limit.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{
const QString printTimedOutMessage = QStringLiteral("انتهت مهلة الطباعة — تأكد من توصيل الطابعة");
const QString lookupFailedMessage = QStringLiteral("فشل البحث عن المنتج - تحقق من الاتصال");
const QString barcodeNotFoundPrefix = QStringLiteral("المنتج غير موجود - لم يتم العثور على باركود ");
constexpr int orderRefusedForPriceMismatch = 422;
// Catalogue prices up to this far from a line's base price count as unchanged.
// The slack keeps decimal prices exactly 0.004 apart (1.000 and 1.004) from
// counting as further apart through binary rounding.
constexpr double priceTolerance = 0.004;
constexpr double roundingSlack = 1e-9;

QString insufficientStock(const Product& product)
{
    return QStringLiteral("Insufficient stock for %1. Available: %2").arg(product.name).arg(product.stock);
}

void recomputeTotals(HomeLoaded& state)
{
    state.cartSubtotal = HomeBloc::calculateCartSubtotal(state.cartItems);
    state.cartTax = (state.vatPercentage / 100.0) * state.cartSubtotal;
    state.cartTotal = state.cartSubtotal + state.cartTax;
}

// An empty cart with its totals, and the customer a new sale starts with.
void emptyCart(HomeLoaded& state)
{
    state.cartItems.clear();
    state.cartSubtotal = state.cartTax = state.cartTotal = 0.0;
    state.selectedClient = state.useDefaultCustomer ? state.defaultClient : std::nullopt;
}

qsizetype lineOf(const QList<CartItem>& lines, int productId)
{
    const auto it = std::find_if(lines.cbegin(), lines.cend(),
                                 [productId](const CartItem& line) { return line.product.id == productId; });
    return it == lines.cend() ? -1 : it - lines.cbegin();
}

// The rate of the option with that id, nothing when there is none; an id
// below 1 applies no VAT.
std::optional<double> vatRateOf(const QList<VatOption>& options, int id)
{
    const auto chosen = std::ranges::find_if(options, [id](const VatOption& o) { return o.id == id; });
    if (chosen == options.cend())
        return std::nullopt;
    return id < 1 ? 0.0 : chosen->percentage;
}

// VAT of a fresh load: the first selected option, else the first option.
std::pair<int, double> storedVatChoice(const QList<VatOption>& options)
{
    if (options.isEmpty())
        return {-1, 0.0};
    const auto selected =
        std::find_if(options.cbegin(), options.cend(), [](const VatOption& o) { return o.isSelected; });
    const int id = selected != options.cend() ? selected->id : options.first().id;
    return {id, vatRateOf(options, id).value_or(0.0)};
}
} // namespace

struct HomeBloc::Handlers {
    HomeBloc* bloc;

    void operator()(LoadInitialData e) const { startDetached(bloc->loadInitialData(e)); }
    void operator()(const SearchProducts& e) const { bloc->searchProducts(e); }
    void operator()(const FilterByCategory& e) const { bloc->filterByCategory(e); }
    void operator()(const FilterBySubCategory& e) const { bloc->filterBySubCategory(e); }
    void operator()(const FilterByBrand& e) const { bloc->filterByBrand(e); }
    void operator()(const AddToCart& e) const { bloc->addToCart(e); }
    void operator()(const RemoveFromCart& e) const { bloc->removeFromCart(e); }
    void operator()(const ClearCart&) const { bloc->clearCart(); }
    void operator()(const UpdateCartItem& e) const { bloc->updateCartItem(e); }
    void operator()(const SelectClient& e) const { bloc->selectClient(e); }
    void operator()(const ToggleDefaultCustomer&) const { bloc->toggleDefaultCustomer(); }
    void operator()(const ToggleSidebar&) const { bloc->toggleSidebar(); }
    void operator()(const SelectPaymentMethod& e) const { bloc->selectPaymentMethod(e); }
    void operator()(SelectVat e) const { startDetached(bloc->selectVat(e)); }
    void operator()(const Checkout&) const { startDetached(bloc->checkout()); }
    void operator()(PrintReceipt e) const { startDetached(bloc->printReceipt(std::move(e))); }
    void operator()(const ResetWarning&) const { bloc->resetWarning(); }
    void operator()(ScanBarcode e) const { startDetached(bloc->scanBarcode(std::move(e))); }
};

HomeBloc::HomeBloc(std::shared_ptr<GetProductsUsecase> getProducts,
                   std::shared_ptr<GetCategoriesUsecase> getCategories,
                   std::shared_ptr<GetPaymentMethodsUsecase> getPaymentMethods,
                   std::shared_ptr<GetDefaultClientUsecase> getDefaultClient,
                   std::shared_ptr<CreateOrderUsecase> createOrder,
                   std::shared_ptr<InvoicePrintService> printService, std::shared_ptr<AppPrefs> prefs,
                   std::chrono::milliseconds printTimeLimit, QObject* parent)
    : StateHolder<HomeState>(HomeInitial{}, parent), m_getProducts(std::move(getProducts)),
      m_getCategories(std::move(getCategories)), m_getPaymentMethods(std::move(getPaymentMethods)),
      m_getDefaultClient(std::move(getDefaultClient)), m_createOrder(std::move(createOrder)),
      m_printService(std::move(printService)), m_prefs(std::move(prefs)), m_printTimeLimit(printTimeLimit)
{
}

void HomeBloc::add(HomeEvent event)
{
    if (isClosed())
        return;
    std::visit(Handlers{this}, std::move(event));
}

double HomeBloc::calculateCartSubtotal(const QList<CartItem>& lines)
{
    double subtotal = 0.0;
    for (const CartItem& line : lines)
        subtotal += line.unitPrice * line.quantity;
    return subtotal;
}

int HomeBloc::calculateGridColumnCount(bool isSidebarCollapsed, double screenWidth)
{
    int columns = screenWidth > 1400 ? 6 : screenWidth > 1200 ? 3 : 2;
    if (isSidebarCollapsed)
        ++columns;
    return std::clamp(columns, 2, 6);
}

std::expected<CreateOrderInput, QString> HomeBloc::buildCreateOrderInput(const HomeLoaded& state)
{
    if (!state.selectedClient)
        return std::unexpected(QStringLiteral("no client is selected"));
    CreateOrderInput input;
    input.clientId = state.selectedClient->id;
    input.items.reserve(state.cartItems.size());
    for (const CartItem& line : state.cartItems)
        input.items.append({line.product.id, line.quantity, line.unitPrice, line.basePrice, 0.0, 0.0});
    input.payments = {{state.selectedPaymentTypeId, state.cartTotal}};
    input.tax = state.vatPercentage;
    return input;
}

const ProductSearchIndex& HomeBloc::indexFor(const QList<Product>& products)
{
    if (!m_searchIndex.covers(products))
        m_searchIndex = ProductSearchIndex(products);
    return m_searchIndex;
}

QList<Product> HomeBloc::applyFilters(const QList<Product>& products, std::optional<int> brandId,
                                      std::optional<int> categoryId,
                                      const std::optional<QString>& searchQuery,
                                      std::optional<int> subCategoryId)
{
    return indexFor(products).filter(brandId, categoryId, searchQuery, subCategoryId);
}

// ---- Catalogue ----

QCoro::Task<> HomeBloc::loadInitialData(LoadInitialData event)
{
    emitState(HomeLoading{});
    m_screenWidth = event.screenWidth;
    if (m_prefs->hasUnreadableVatOptions()) {
        emitState(HomeError{unreadableVatOptions});
        co_return;
    }

    // The frame keeps the use cases alive should the bloc go away meanwhile.
    const auto getCategories = m_getCategories;
    const auto getProducts = m_getProducts;
    const auto getPaymentMethods = m_getPaymentMethods;
    const auto getDefaultClient = m_getDefaultClient;
    const QPointer<HomeBloc> self(this);

    // Every awaited task is named first: README, "Coroutine rules".
    auto categoriesCall = getCategories->execute(GetCategoriesInput{1, 100});
    const auto categories = co_await categoriesCall;
    if (!stillOpen(self))
        co_return;
    auto productsCall = getProducts->execute(GetProductsInput{1, 50, std::nullopt});
    const auto products = co_await productsCall;
    if (!stillOpen(self))
        co_return;
    auto paymentMethodsCall = getPaymentMethods->execute(NoInput{});
    const auto paymentMethods = co_await paymentMethodsCall;
    if (!stillOpen(self))
        co_return;
    auto defaultClientCall = getDefaultClient->execute(NoInput{});
    const auto defaultClient = co_await defaultClientCall;
    if (!stillOpen(self))
        co_return;

    if (!categories) {
        publishError(categories.error().message);
        co_return;
    }
    if (!products) {
        publishError(products.error().message);
        co_return;
    }
    if (!paymentMethods) {
        publishError(paymentMethods.error().message);
        co_return;
    }

    HomeLoaded loaded;
    loaded.vatOptions = m_prefs->getVatOptions();
    std::tie(loaded.selectedVatId, loaded.vatPercentage) = storedVatChoice(loaded.vatOptions);
    loaded.categories = categories->first;
    loaded.brands = categories->second;
    loaded.allProducts = *products;
    loaded.products = *products;
    loaded.paymentMethods = *paymentMethods;
    if (defaultClient)
        loaded.defaultClient = *defaultClient;
    loaded.isSidebarCollapsed = true;
    loaded.gridColumnCount = calculateGridColumnCount(true, m_screenWidth);
    m_searchIndex = ProductSearchIndex(loaded.allProducts);
    resumeInterruptedSale(loaded);
    emitState(std::move(loaded));
}

void HomeBloc::publishError(const QString& message)
{
    // A load that fails again keeps the sale an earlier error interrupted.
    if (const HomeLoaded* current = loadedState())
        m_interruptedSale = *current;
    emitState(HomeError{message});
}

void HomeBloc::resumeInterruptedSale(HomeLoaded& loaded)
{
    if (!m_interruptedSale)
        return;
    const HomeLoaded sale = *std::exchange(m_interruptedSale, std::nullopt);
    loaded.cartItems = sale.cartItems;
    loaded.useDefaultCustomer = sale.useDefaultCustomer;
    loaded.selectedClient = sale.useDefaultCustomer ? loaded.defaultClient : sale.selectedClient;
    if (std::ranges::any_of(loaded.paymentMethods,
                            [&](const PaymentMethod& m) { return m.id == sale.selectedPaymentTypeId; }))
        loaded.selectedPaymentTypeId = sale.selectedPaymentTypeId;
    if (const auto rate = vatRateOf(loaded.vatOptions, sale.selectedVatId)) {
        loaded.selectedVatId = sale.selectedVatId;
        loaded.vatPercentage = *rate;
    }
    recomputeTotals(loaded);
}

void HomeBloc::refilter(HomeLoaded& state)
{
    state.products = applyFilters(state.allProducts, state.selectedBrandId, state.selectedCategoryId,
                                  state.searchQuery, state.selectedSubCategoryId);
}

void HomeBloc::searchProducts(const SearchProducts& event)
{
    updateLoaded([&](HomeLoaded& next) {
        next.searchQuery = event.query.isEmpty() ? std::nullopt : std::optional(event.query);
        refilter(next);
    });
}

void HomeBloc::filterByCategory(const FilterByCategory& event)
{
    updateLoaded([&](HomeLoaded& next) {
        // A second tap on the chosen category deselects it; any tap drops the narrower filters.
        next.selectedCategoryId =
            next.selectedCategoryId == event.categoryId ? std::nullopt : std::optional(event.categoryId);
        next.selectedSubCategoryId.reset();
        next.selectedBrandId.reset();
        refilter(next);
    });
}

void HomeBloc::filterBySubCategory(const FilterBySubCategory& event)
{
    updateLoaded([&](HomeLoaded& next) {
        next.selectedSubCategoryId = event.subCategoryId;
        refilter(next);
    });
}

void HomeBloc::filterByBrand(const FilterByBrand& event)
{
    updateLoaded([&](HomeLoaded& next) {
        next.selectedBrandId =
            next.selectedBrandId == event.brandId ? std::nullopt : std::optional(event.brandId);
        refilter(next);
    });
}

void HomeBloc::toggleSidebar()
{
    updateLoaded([&](HomeLoaded& next) {
        next.isSidebarCollapsed = !next.isSidebarCollapsed;
        next.gridColumnCount = calculateGridColumnCount(next.isSidebarCollapsed, m_screenWidth);
    });
}

QCoro::Task<> HomeBloc::selectVat(SelectVat event)
{
    const HomeLoaded* current = loadedState();
    if (!current)
        co_return;
    // Built from the state of the moment the event came: what others publish
    // during the save is overwritten.
    HomeLoaded next = *current;
    const auto chosen = std::find_if(next.vatOptions.cbegin(), next.vatOptions.cend(),
                                     [&](const VatOption& o) { return o.id == event.vatId; });
    const double rate = chosen != next.vatOptions.cend() ? chosen->percentage : 0.0;
    QList<VatOption> options;
    options.reserve(next.vatOptions.size());
    for (const VatOption& option : std::as_const(next.vatOptions))
        options.append(option.copyWith(option.id == event.vatId));

    const auto prefs = m_prefs;
    const QPointer<HomeBloc> self(this);
    auto saving = prefs->saveVatOptions(options);
    co_await saving;
    if (!stillOpen(self))
        co_return;

    next.vatPercentage = rate;
    next.selectedVatId = event.vatId;
    next.vatOptions = std::move(options);
    recomputeTotals(next);
    emitState(std::move(next));
}

void HomeBloc::selectPaymentMethod(const SelectPaymentMethod& event)
{
    updateLoaded([&](HomeLoaded& next) { next.selectedPaymentTypeId = event.paymentTypeId; });
}

void HomeBloc::selectClient(const SelectClient& event)
{
    updateLoaded([&](HomeLoaded& next) { next.selectedClient = event.client; });
}

void HomeBloc::toggleDefaultCustomer()
{
    updateLoaded([](HomeLoaded& next) {
        next.useDefaultCustomer = !next.useDefaultCustomer;
        next.selectedClient = next.useDefaultCustomer ? next.defaultClient : std::nullopt;
    });
}

// ---- Cart ----

void HomeBloc::addToCart(const AddToCart& event)
{
    updateLoaded([&](HomeLoaded& next) {
        int inCart = 0;
        for (const CartItem& line : std::as_const(next.cartItems)) {
            if (line.product.id == event.product.id)
                inCart += line.quantity;
        }
        if (event.product.stock < event.quantity + inCart) {
            next.warningMessage = insufficientStock(event.product);
            return;
        }
        if (const qsizetype i = lineOf(next.cartItems, event.product.id); i >= 0) {
            next.cartItems[i] =
                next.cartItems.at(i).copyWith({.quantity = next.cartItems.at(i).quantity + event.quantity});
        } else {
            next.cartItems.append({event.product, event.quantity, event.product.price, event.product.price});
        }
        recomputeTotals(next);
        next.warningMessage.reset();
    });
}

void HomeBloc::removeFromCart(const RemoveFromCart& event)
{
    updateLoaded([&](HomeLoaded& next) {
        if (const qsizetype i = lineOf(next.cartItems, event.productId); i >= 0) {
            if (next.cartItems.at(i).quantity <= 1)
                next.cartItems.removeAt(i);
            else
                next.cartItems[i] =
                    next.cartItems.at(i).copyWith({.quantity = next.cartItems.at(i).quantity - 1});
        }
        recomputeTotals(next);
    });
}

void HomeBloc::updateCartItem(const UpdateCartItem& event)
{
    const HomeLoaded* current = loadedState();
    if (!current || event.unitPrice < 0 || event.quantity < 1)
        return;
    const qsizetype i = lineOf(current->cartItems, event.productId);
    if (i < 0)
        return;
    updateLoaded([&](HomeLoaded& next) {
        const CartItem& line = next.cartItems.at(i);
        if (line.product.stock < event.quantity) {
            next.warningMessage = insufficientStock(line.product);
            return;
        }
        next.cartItems[i] = line.copyWith({.quantity = event.quantity, .unitPrice = event.unitPrice});
        recomputeTotals(next);
        next.warningMessage.reset();
    });
}

void HomeBloc::clearCart()
{
    updateLoaded(emptyCart);
}

void HomeBloc::resetWarning()
{
    updateLoaded([](HomeLoaded& next) {
        next.warningMessage.reset();
        next.checkoutSuccess = false;
        next.printStatus = PrintStatus::idle;
    });
}

// ---- Checkout and printing ----

void HomeBloc::failCheckoutUnexpectedly(const QString& error)
{
    updateLoaded([](HomeLoaded& next) { next.isCheckingOut = false; });
    publishError(QStringLiteral("Unexpected error: ") + error);
}

QCoro::Task<> HomeBloc::checkout()
{
    const HomeLoaded* current = loadedState();
    if (!current)
        co_return;
    if (current->cartItems.isEmpty()) {
        publishError(QStringLiteral("Cart is empty"));
        co_return;
    }
    if (!current->selectedClient && !current->useDefaultCustomer) {
        publishError(QStringLiteral("Please select a client"));
        co_return;
    }
    updateLoaded([](HomeLoaded& next) { next.isCheckingOut = true; });
    current = loadedState();
    if (!current)
        co_return;
    // The success state is built from this one: whatever is published while
    // the order is sent gives way to it.
    HomeLoaded sent = *current;

    const auto createOrder = m_createOrder;
    const QPointer<HomeBloc> self(this);
    Result<CreateOrderResult> answer = std::unexpected(Failture{});
    try {
        auto input = buildCreateOrderInput(sent);
        if (!input) {
            failCheckoutUnexpectedly(input.error());
            co_return;
        }
        auto sending = createOrder->execute(std::move(*input));
        answer = co_await sending;
        if (!stillOpen(self))
            co_return;
        if (!answer && answer.error().code == orderRefusedForPriceMismatch) {
            auto rebasing = tryRebaseForMismatch();
            std::optional<HomeLoaded> rebased = co_await rebasing;
            if (!stillOpen(self))
                co_return;
            if (rebased) {
                sent = std::move(*rebased);
                input = buildCreateOrderInput(sent);
                if (!input) {
                    failCheckoutUnexpectedly(input.error());
                    co_return;
                }
                auto resending = createOrder->execute(std::move(*input));
                answer = co_await resending;
                if (!stillOpen(self))
                    co_return;
            }
        }
    } catch (const std::exception& error) {
        if (stillOpen(self))
            failCheckoutUnexpectedly(QString::fromUtf8(error.what()));
        co_return;
    }

    if (!answer) {
        updateLoaded([](HomeLoaded& next) {
            next.isCheckingOut = false;
            next.checkoutSuccess = false;
        });
        publishError(answer.error().message);
        co_return;
    }

    HomeLoaded done = std::move(sent);
    emptyCart(done);
    done.isCheckingOut = false;
    done.checkoutSuccess = true;
    done.printStatus = PrintStatus::printing;
    emitState(std::move(done));
    if (stillOpen(self))
        add(PrintReceipt{*answer});
}

QCoro::Task<std::optional<HomeLoaded>> HomeBloc::tryRebaseForMismatch()
{
    const HomeLoaded* current = loadedState();
    if (!current)
        co_return std::nullopt;
    HomeLoaded rebased = *current;

    const auto getProducts = m_getProducts;
    const QPointer<HomeBloc> self(this);
    auto refreshing = getProducts->execute(GetProductsInput{1, 50, std::nullopt});
    auto refreshed = co_await refreshing;
    if (!stillOpen(self))
        co_return std::nullopt;
    QList<Product> catalogue = refreshed && !refreshed->isEmpty() ? *refreshed : rebased.allProducts;

    QHash<int, double> prices;
    prices.reserve(catalogue.size());
    for (const Product& product : std::as_const(catalogue))
        prices.insert(product.id, product.price); // a later duplicate id wins
    bool changed = false;
    for (CartItem& line : rebased.cartItems) {
        const auto price = prices.constFind(line.product.id);
        if (price != prices.cend() && std::abs(line.basePrice - *price) > priceTolerance + roundingSlack) {
            line = line.copyWith({.basePrice = *price});
            changed = true;
        }
    }
    if (!changed)
        co_return std::nullopt;

    // The totals stay: they follow the unit prices, which a rebase leaves alone.
    rebased.allProducts = std::move(catalogue);
    refilter(rebased);
    emitState(std::move(rebased));
    if (const HomeLoaded* now = loadedState())
        co_return *now;
    co_return std::nullopt;
}

QCoro::Task<> HomeBloc::printReceipt(PrintReceipt event)
{
    if (!loadedState())
        co_return;
    const QString orderNumber = event.orderResult.orderNumber;
    if (m_printInProgress) {
        qInfo().noquote() << u"[HomeBloc] Print already in progress — skipping receipt for order #" +
                                 orderNumber;
        co_return;
    }
    m_printInProgress = true;

    const auto printService = m_printService;
    const QPointer<HomeBloc> self(this);
    std::optional<PrintResult> result;
    try {
        auto printing = withTimeLimit(printService->printOrderReceipt(toReceiptData(event.orderResult)),
                                      m_printTimeLimit);
        result = co_await printing;
    } catch (...) {
        if (self)
            m_printInProgress = false;
        throw;
    }
    if (!self)
        co_return;
    // Cleared before publishing, so that nothing a listener does sees a stale guard.
    m_printInProgress = false;
    if (isClosed())
        co_return;

    if (!result) {
        // The print may still finish; its result is not waited for any more.
        qWarning().noquote() << u"[HomeBloc] Receipt print for order #" + orderNumber +
                                    u" did not finish within " + QString::number(m_printTimeLimit.count()) +
                                    u" ms";
        updateLoaded([](HomeLoaded& next) {
            next.printStatus = PrintStatus::error;
            next.lastPrintError = printTimedOutMessage;
        });
        publishError(printTimedOutMessage);
        co_return;
    }

    const bool published = updateLoaded([&](HomeLoaded& next) {
        if (result->success) {
            next.printStatus = PrintStatus::success;
            next.lastPrintError.reset();
            // Printed, but the cashier must see to a printer soon (paper near its end).
            if (result->warning)
                next.warningMessage = result->warning;
        } else {
            next.printStatus = PrintStatus::error;
            next.lastPrintError = result->message;
        }
    });
    if (published && !result->success)
        publishError(result->message);
}

// ---- Barcode ----

QCoro::Task<> HomeBloc::scanBarcode(ScanBarcode event)
{
    const HomeLoaded* current = loadedState();
    if (!current)
        co_return;
    if (const auto product = indexFor(current->allProducts).findBySku(event.barcode)) {
        add(AddToCart{*product, 1});
        co_return;
    }
    updateLoaded([](HomeLoaded& next) { next.isScanningBarcode = true; });

    const auto getProducts = m_getProducts;
    const QPointer<HomeBloc> self(this);
    auto lookup = getProducts->execute(GetProductsInput{1, 10, event.barcode});
    const auto found = co_await lookup;
    if (!stillOpen(self))
        co_return;
    const bool published = updateLoaded([&](HomeLoaded& next) {
        next.isScanningBarcode = false;
        if (!found)
            next.warningMessage = lookupFailedMessage;
        else if (found->isEmpty())
            next.warningMessage = barcodeNotFoundPrefix + event.barcode;
    });
    if (!published)
        co_return;
    // The back office searches by text: its first answer is taken even when its SKU differs.
    if (found && !found->isEmpty() && stillOpen(self))
        add(AddToCart{found->first(), 1});
}
