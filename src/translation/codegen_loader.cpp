#include "translation/codegen_loader.h"

namespace
{
struct Entry {
    const char16_t* key;
    const char16_t* en;
    const char16_t* ar;
};

// clang-format off
constexpr Entry entries[] = {
    {u"login", u"Login", u"تسجيل الدخول"},
    {u"email", u"Email", u"البريد الالكتروني"},
    {u"password", u"Password", u"كلمة المرور"},
    {u"email_required", u"Email is required", u"البريد الإلكتروني مطلوب"},
    {u"invalid_email", u"Please enter a valid email", u"الرجاء إخال بريد إلكتروني صحيح"},
    {u"password_required", u"Password is required", u"كلمة المرور مطلوبة"},
    {u"password_min_length", u"Password must be at least 6 characters", u"يجب أن تحتوي كلمة المرور على 6 أحرف على الأقل"},
    {u"sidebar_logout", u"Logout", u"تسجيل الخروج"},
    {u"sidebar_logout_confirm_title", u"Confirm Logout", u"تأكيد تسجيل الخروج"},
    {u"sidebar_logout_confirm_message", u"Are you sure you want to logout?", u"هل أنت متأكد من تسجيل الخروج؟"},
    {u"sidebar_cancel", u"Cancel", u"إلغاء"},
    {u"sidebar_confirm", u"Confirm", u"تأكيد"},
    {u"use_default_customer", u"Use Default Customer", u"استخدام العميل الافتراضي"},
    {u"home_tax_type", u"Tax Type", u"نوع الضريبة"},
    {u"edit_item_price_label", u"Unit Price", u"سعر الوحدة"},
    {u"edit_item_price_hint", u"Enter unit price", u"أدخل سعر الوحدة"},
    {u"edit_item_price_required", u"Please enter a unit price", u"يرجى إدخال سعر الوحدة"},
    {u"edit_item_price_invalid", u"Enter a valid non-negative price", u"يرجى إدخال سعر صحيح (صفر أو أكبر)"},
    {u"edit_item_quantity_label", u"Quantity", u"الكمية"},
    {u"edit_item_quantity_hint", u"Enter quantity", u"أدخل الكمية"},
    {u"edit_item_quantity_required", u"Please enter a quantity", u"يرجى إدخال الكمية"},
    {u"edit_item_quantity_invalid", u"Enter a valid quantity", u"يرجى إدخال كمية صحيحة"},
    {u"edit_item_quantity_exceeds", u"Quantity exceeds available stock", u"الكمية تتجاوز المخزون المتاح"},
    {u"edit_item_save", u"Save Changes", u"حفظ التعديل"},
    {u"edit_item_cancel", u"Cancel", u"إلغاء"},
    {u"edit_item_reset", u"Reset to list price", u"استعادة السعر الأصلي"},
};
// clang-format on

TranslationTable table(const char16_t* Entry::*language)
{
    TranslationTable result;
    for (const Entry& entry : entries)
        result.insert(QString::fromUtf16(entry.key), QString::fromUtf16(entry.*language));
    return result;
}
} // namespace

std::optional<TranslationTable> CodegenLoader::load(const QString& path, const QString& locale)
{
    Q_UNUSED(path);
    if (locale == QStringLiteral("ar"))
        return table(&Entry::ar);
    if (locale == QStringLiteral("en"))
        return table(&Entry::en);
    return std::nullopt;
}
