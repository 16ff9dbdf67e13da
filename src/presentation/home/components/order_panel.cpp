#include "presentation/home/components/order_panel.h"

#include "presentation/base/network_image_cache.h"
#include "presentation/home/components/amount_label.h"
#include "presentation/home/components/cart_item_row.h"
#include "presentation/home/components/choice_row.h"
#include "presentation/home/components/confirm_button.h"
#include "presentation/home/components/customer_section.h"
#include "presentation/home/components/edit_cart_item_dialog.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "translation/translation_loader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setFont(getBoldStyle(16).font);
    return title;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(qCeil(ColorManager::dividerThickness));
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(ColorManager::divider.name()));
    return line;
}

// A totals line: the title at the start, the amount at the end.
AmountLabel* totalsLine(QVBoxLayout* column, const QString& title, const TextStyle& titleStyle,
                        const TextStyle& amountStyle, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(title, parent);
    label->setFont(titleStyle.font);
    row->addWidget(label, 1);
    auto* amount = new AmountLabel(amountStyle, parent);
    row->addWidget(amount);
    column->addLayout(row);
    return amount;
}

// Payment methods are equal by id alone; a renamed method must still redraw.
bool sameMethods(const QList<PaymentMethod>& a, const QList<PaymentMethod>& b)
{
    return std::ranges::equal(a, b, [](const PaymentMethod& x, const PaymentMethod& y) {
        return x.id == y.id && x.code == y.code && x.name == y.name;
    });
}

void clearRows(QList<ChoiceRow*>& rows)
{
    // A row may be the sender of the pick that led here: delete it later.
    for (ChoiceRow* row : std::as_const(rows)) {
        row->hide();
        row->deleteLater();
    }
    rows.clear();
}
} // namespace

OrderPanel::OrderPanel(HomeBloc& bloc, ClientsCubit& clients, std::shared_ptr<AppPrefs>,
                       NetworkImageCache& images, QWidget* parent)
    : QWidget(parent), m_bloc(bloc), m_images(images)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // On the narrowest windows the column scrolls sideways rather than cut its rows.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("orderPanelContent"));
    m_content->setStyleSheet(QStringLiteral("#orderPanelContent { background: white; }"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(int(AppWidth::s16), int(AppHeight::s16), int(AppWidth::s16),
                               int(AppHeight::s16));
    column->setSpacing(int(AppHeight::s12));
    scroll->setWidget(m_content);

    m_customer = new CustomerSection(bloc, clients, m_content);
    column->addWidget(m_customer);
    column->addWidget(separator(m_content));

    column->addWidget(sectionTitle(QStringLiteral("قائمة الطلبات"), m_content));
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(int(AppHeight::s8));
    column->addLayout(m_rowsLayout);

    const TextStyle totalsTitle = getRegularStyle(14, ColorManager::grey);
    const TextStyle totalsAmount = getMediumStyle(14);
    m_subtotal = totalsLine(column, QStringLiteral("السعر الإجمالي"), totalsTitle, totalsAmount, m_content);
    m_tax = totalsLine(column, QStringLiteral("قيمة الضريبة"), totalsTitle, totalsAmount, m_content);
    column->addWidget(separator(m_content));
    m_total = totalsLine(column, QStringLiteral("الاجمالي:"), getBoldStyle(18), getBoldStyle(18), m_content);

    m_vatSection = new QWidget(m_content);
    m_vatLayout = new QVBoxLayout(m_vatSection);
    m_vatLayout->setContentsMargins(0, int(AppHeight::s8), 0, 0);
    m_vatLayout->setSpacing(int(AppHeight::s8));
    m_vatLayout->addWidget(sectionTitle(trKey(QStringLiteral("home_tax_type")), m_vatSection));
    column->addWidget(m_vatSection);

    auto* payment = new QWidget(m_content);
    m_paymentLayout = new QVBoxLayout(payment);
    m_paymentLayout->setContentsMargins(0, int(AppHeight::s8), 0, 0);
    m_paymentLayout->setSpacing(int(AppHeight::s8));
    m_paymentLayout->addWidget(sectionTitle(QStringLiteral("اختر وسيلة الدفع"), payment));
    m_noPayments = new QLabel(QStringLiteral("لا توجد وسائل دفع متاحة"), payment);
    m_noPayments->setFont(getRegularStyle(14, ColorManager::grey).font);
    m_paymentLayout->addWidget(m_noPayments);
    column->addWidget(payment);

    m_confirm = new ConfirmButton(QStringLiteral("تأكيد الطلب"), m_content);
    column->addSpacing(int(AppHeight::s8));
    column->addWidget(m_confirm);

    auto* logo = new QLabel(m_content);
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo_black.jpeg"))
                        .scaledToWidth(int(AppWidth::s150), Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);
    column->addStretch();

    connect(m_confirm, &QPushButton::clicked, this, [this] { m_bloc.add(Checkout{}); });
    connect(&m_bloc, &StateHolderBase::stateChanged, this, &OrderPanel::onState);
    onState();
}

QString OrderPanel::paymentIconAsset(const QString& code)
{
    static const QStringList cardCodes{QStringLiteral("bank"), QStringLiteral("visa"),
                                       QStringLiteral("card")};
    return cardCodes.contains(code) ? QStringLiteral("assets/icons/cardpay.svg")
                                    : QStringLiteral("assets/icons/cash.svg");
}

void OrderPanel::onState()
{
    const auto* state = std::get_if<HomeLoaded>(&m_bloc.state());
    m_content->setVisible(state != nullptr);
    if (!state) {
        m_shown.reset();
        return;
    }
    const HomeLoaded* was = m_shown ? &*m_shown : nullptr;

    if (!was || was->useDefaultCustomer != state->useDefaultCustomer ||
        was->defaultClient != state->defaultClient || was->selectedClient != state->selectedClient)
        m_customer->showCustomer(*state);
    if (!was || was->cartItems != state->cartItems)
        showCart(state->cartItems);
    if (!was || was->cartSubtotal != state->cartSubtotal || was->cartTax != state->cartTax ||
        was->cartTotal != state->cartTotal) {
        m_subtotal->setAmount(state->cartSubtotal, QStringLiteral("+ "));
        m_tax->setAmount(state->cartTax, QStringLiteral("+ "));
        m_total->setAmount(state->cartTotal);
    }
    const bool vatChanged = !was || was->vatOptions != state->vatOptions;
    if (vatChanged || was->selectedVatId != state->selectedVatId)
        showVat(*state, vatChanged);
    const bool methodsChanged = !was || !sameMethods(was->paymentMethods, state->paymentMethods);
    if (methodsChanged || was->selectedPaymentTypeId != state->selectedPaymentTypeId)
        showPayments(*state, methodsChanged);

    m_confirm->setBusy(state->isCheckingOut);
    m_confirm->setEnabled(!state->isCheckingOut && !state->cartItems.isEmpty() &&
                          (state->selectedClient || state->useDefaultCustomer));
    m_shown = *state;
}

void OrderPanel::showCart(const QList<CartItem>& lines)
{
    // Rows are reused in place; only the count decides what is made or dropped.
    while (m_rows.size() > lines.size()) {
        CartItemRow* row = m_rows.takeLast();
        row->hide();
        row->deleteLater();
    }
    while (m_rows.size() < lines.size()) {
        auto* row = new CartItemRow(m_images, m_content);
        connect(row, &CartItemRow::tapped, this, [this, row] { openEditor(row->item()); });
        connect(row, &CartItemRow::resetPressed, this, [this, row] {
            const CartItem& line = row->item();
            m_bloc.add(UpdateCartItem{line.product.id, line.basePrice, line.quantity});
        });
        connect(row, &CartItemRow::removePressed, this,
                [this, row] { m_bloc.add(RemoveFromCart{row->item().product.id}); });
        m_rowsLayout->addWidget(row);
        row->show(); // at once, not on the layout's next pass
        m_rows.append(row);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (m_rows[i]->item() != lines[i])
            m_rows[i]->setItem(lines[i]);
    }
}

void OrderPanel::showVat(const HomeLoaded& state, bool optionsChanged)
{
    m_vatSection->setVisible(!state.vatOptions.isEmpty());
    if (optionsChanged) {
        clearRows(m_vatRows);
        for (const VatOption& option : state.vatOptions) {
            auto* row = new ChoiceRow(option.title, {}, m_vatSection);
            connect(row, &ChoiceRow::picked, this, [this, id = option.id] { m_bloc.add(SelectVat{id}); });
            m_vatLayout->addWidget(row);
            row->show();
            m_vatRows.append(row);
        }
    }
    for (qsizetype i = 0; i < m_vatRows.size(); ++i)
        m_vatRows[i]->setChecked(state.vatOptions[i].id == state.selectedVatId);
}

void OrderPanel::showPayments(const HomeLoaded& state, bool methodsChanged)
{
    m_noPayments->setVisible(state.paymentMethods.isEmpty());
    if (methodsChanged) {
        clearRows(m_paymentRows);
        QWidget* section = m_noPayments->parentWidget();
        for (const PaymentMethod& method : state.paymentMethods) {
            auto* row = new ChoiceRow(method.name, paymentIconAsset(method.code), section);
            connect(row, &ChoiceRow::picked, this,
                    [this, id = method.id] { m_bloc.add(SelectPaymentMethod{id}); });
            m_paymentLayout->addWidget(row);
            row->show();
            m_paymentRows.append(row);
        }
    }
    for (qsizetype i = 0; i < m_paymentRows.size(); ++i)
        m_paymentRows[i]->setChecked(state.paymentMethods[i].id == state.selectedPaymentTypeId);
}

void OrderPanel::openEditor(const CartItem& item)
{
    auto* dialog = new EditCartItemDialog(item, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, id = item.product.id] {
        if (const auto answer = dialog->answer())
            m_bloc.add(UpdateCartItem{id, answer->unitPrice, answer->quantity});
    });
    dialog->open();
}
