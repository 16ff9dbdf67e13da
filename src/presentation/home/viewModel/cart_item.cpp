#include "presentation/home/viewModel/cart_item.h"

CartItem CartItem::copyWith(const Changes& changes) const
{
    CartItem copy = *this;
    copy.quantity = changes.quantity.value_or(quantity);
    copy.unitPrice = changes.unitPrice.value_or(unitPrice);
    copy.basePrice = changes.basePrice.value_or(basePrice);
    return copy;
}
