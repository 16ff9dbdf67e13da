#include "presentation/home/view/sales_keys.h"

#include <algorithm>

const QList<SalesKey>& salesKeys()
{
    using K = QKeySequence;
    static const QList<SalesKey> keys{
        {SalesAction::help, {K(Qt::Key_F1)}, QStringLiteral("عرض اختصارات لوحة المفاتيح أو إخفاؤها")},
        {SalesAction::focusSearch, {K(Qt::Key_F2)}, QStringLiteral("البحث عن منتج")},
        {SalesAction::focusCustomer, {K(Qt::Key_F3)}, QStringLiteral("البحث عن عميل")},
        {SalesAction::addCustomer, {K(Qt::Key_F4)}, QStringLiteral("إضافة عميل جديد")},
        {SalesAction::toggleWalkIn, {K(Qt::Key_F5)}, QStringLiteral("تشغيل العميل الافتراضي أو إيقافه")},
        {SalesAction::nextVat, {K(Qt::Key_F6)}, QStringLiteral("نوع الضريبة التالي")},
        {SalesAction::previousVat, {K(Qt::SHIFT | Qt::Key_F6)}, QStringLiteral("نوع الضريبة السابق")},
        {SalesAction::nextPayment, {K(Qt::Key_F7)}, QStringLiteral("وسيلة الدفع التالية")},
        {SalesAction::previousPayment, {K(Qt::SHIFT | Qt::Key_F7)}, QStringLiteral("وسيلة الدفع السابقة")},
        {SalesAction::previousLine,
         {K(Qt::CTRL | Qt::Key_Up)},
         QStringLiteral("تحديد السطر السابق في قائمة الطلبات")},
        {SalesAction::nextLine,
         {K(Qt::CTRL | Qt::Key_Down)},
         QStringLiteral("تحديد السطر التالي في قائمة الطلبات")},
        // Ctrl+= is the same key as Ctrl++ on keyboards where + needs Shift.
        {SalesAction::moreQuantity,
         {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal)},
         QStringLiteral("زيادة كمية السطر المحدد")},
        {SalesAction::lessQuantity, {K(Qt::CTRL | Qt::Key_Minus)}, QStringLiteral("إنقاص كمية السطر المحدد")},
        {SalesAction::removeLine, {K(Qt::Key_Delete)}, QStringLiteral("حذف السطر المحدد")},
        {SalesAction::orderHistory, {K(Qt::Key_F9)}, QStringLiteral("الطلبات السابقة")},
        {SalesAction::confirm, {K(Qt::Key_F12)}, QStringLiteral("تأكيد الطلب")},
        {SalesAction::close, {K(Qt::Key_Escape)}, QStringLiteral("إغلاق النافذة المفتوحة أو هذه القائمة")},
    };
    return keys;
}

const SalesKey& salesKey(SalesAction action)
{
    const QList<SalesKey>& keys = salesKeys();
    return *std::ranges::find(keys, action, &SalesKey::action);
}

QString salesKeyText(SalesAction action)
{
    return salesKey(action).keys.first().toString(QKeySequence::NativeText);
}

QString withSalesKey(const QString& text, SalesAction action)
{
    return QStringLiteral("%1 (%2)").arg(text, salesKeyText(action));
}
