#include "presentation/home/viewModel/home_state.h"

#include "presentation/home/viewModel/home_text_forms.h"

#include <QStringList>

namespace
{
QString loadedText(const HomeLoaded& s)
{
    // Product lists can hold the whole catalogue: their sizes say enough.
    const QStringList fields{
        u"categories: " + textForm(s.categories),
        u"brands: " + textForm(s.brands),
        u"allProducts: " + QString::number(s.allProducts.size()) + u" products",
        u"products: " + QString::number(s.products.size()) + u" products",
        u"cartItems: " + textForm(s.cartItems),
        u"paymentMethods: " + textForm(s.paymentMethods),
        u"selectedClient: " + textForm(s.selectedClient),
        u"defaultClient: " + textForm(s.defaultClient),
        u"searchQuery: " + textForm(s.searchQuery),
        u"selectedCategoryId: " + textForm(s.selectedCategoryId),
        u"selectedSubCategoryId: " + textForm(s.selectedSubCategoryId),
        u"selectedBrandId: " + textForm(s.selectedBrandId),
        u"cartTotal: " + textForm(s.cartTotal),
        u"cartSubtotal: " + textForm(s.cartSubtotal),
        u"cartTax: " + textForm(s.cartTax),
        u"isSidebarCollapsed: " + textForm(s.isSidebarCollapsed),
        u"gridColumnCount: " + textForm(s.gridColumnCount),
        u"selectedPaymentTypeId: " + textForm(s.selectedPaymentTypeId),
        u"isCheckingOut: " + textForm(s.isCheckingOut),
        u"checkoutSuccess: " + textForm(s.checkoutSuccess),
        u"printStatus: " + textForm(s.printStatus),
        u"isScanningBarcode: " + textForm(s.isScanningBarcode),
        u"vatPercentage: " + textForm(s.vatPercentage),
        u"useDefaultCustomer: " + textForm(s.useDefaultCustomer),
        u"warningMessage: " + textForm(s.warningMessage),
        u"lastPrintError: " + textForm(s.lastPrintError),
        u"vatOptions: " + textForm(s.vatOptions),
        u"selectedVatId: " + textForm(s.selectedVatId),
    };
    return u"HomeState.loaded(" + fields.join(QStringLiteral(", ")) + u')';
}

struct StateText {
    QString operator()(const HomeInitial&) const { return QStringLiteral("HomeState.initial()"); }
    QString operator()(const HomeLoading&) const { return QStringLiteral("HomeState.loading()"); }
    QString operator()(const HomeLoaded& s) const { return loadedText(s); }
    QString operator()(const HomeError& s) const { return u"HomeState.error(message: " + s.message + u')'; }
};
} // namespace

QString homeStateText(const HomeState& state)
{
    return std::visit(StateText{}, state);
}
