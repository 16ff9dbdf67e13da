#include "presentation/home/viewModel/home_event.h"

#include "presentation/home/viewModel/home_text_forms.h"

namespace
{
QString text(const char* name, const QString& fields = {})
{
    return u"HomeEvent." + QLatin1StringView(name) + u'(' + fields + u')';
}

struct EventText {
    QString operator()(const LoadInitialData& e) const
    {
        return text("loadInitialData", u"screenWidth: " + textForm(e.screenWidth));
    }
    QString operator()(const SearchProducts& e) const { return text("searchProducts", u"query: " + e.query); }
    QString operator()(const FilterByCategory& e) const
    {
        return text("filterByCategory", u"categoryId: " + textForm(e.categoryId));
    }
    QString operator()(const FilterBySubCategory& e) const
    {
        return text("filterBySubCategory", u"subCategoryId: " + textForm(e.subCategoryId));
    }
    QString operator()(const FilterByBrand& e) const
    {
        return text("filterByBrand", u"brandId: " + textForm(e.brandId));
    }
    QString operator()(const AddToCart& e) const
    {
        return text("addToCart", u"product: " + textForm(e.product) + u", quantity: " + textForm(e.quantity));
    }
    QString operator()(const RemoveFromCart& e) const
    {
        return text("removeFromCart", u"productId: " + textForm(e.productId));
    }
    QString operator()(const ClearCart&) const { return text("clearCart"); }
    QString operator()(const UpdateCartItem& e) const
    {
        return text("updateCartItem", u"productId: " + textForm(e.productId) + u", unitPrice: " +
                                          textForm(e.unitPrice) + u", quantity: " + textForm(e.quantity));
    }
    QString operator()(const SelectClient& e) const
    {
        return text("selectClient", u"client: " + textForm(e.client));
    }
    QString operator()(const ToggleDefaultCustomer&) const { return text("toggleDefaultCustomer"); }
    QString operator()(const ToggleSidebar&) const { return text("toggleSidebar"); }
    QString operator()(const SelectPaymentMethod& e) const
    {
        return text("selectPaymentMethod", u"paymentTypeId: " + textForm(e.paymentTypeId));
    }
    QString operator()(const SelectVat& e) const { return text("selectVat", u"vatId: " + textForm(e.vatId)); }
    QString operator()(const Checkout&) const { return text("checkout"); }
    QString operator()(const PrintReceipt& e) const
    {
        return text("printReceipt", u"orderResult: " + textForm(e.orderResult));
    }
    QString operator()(const ResetWarning&) const { return text("resetWarning"); }
    QString operator()(const ScanBarcode& e) const { return text("scanBarcode", u"barcode: " + e.barcode); }
};
} // namespace

QString homeEventText(const HomeEvent& event)
{
    return std::visit(EventText{}, event);
}
