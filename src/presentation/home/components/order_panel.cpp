#include "presentation/home/components/order_panel.h"

#include "presentation/base/network_image_cache.h"
#include "presentation/home/components/amount_label.h"
#include "presentation/home/components/cart_item_row.h"
#include "presentation/home/components/choice_row.h"
#include "presentation/home/components/confirm_button.h"
#include "presentation/home/components/customer_section.h"
#include "presentation/home/components/edit_cart_item_dialog.h"
#include "presentation/home/view/sales_keys.h"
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

// The id after (or before) the current one, round the list; the first (or
// last) when the current one is not in it.
template <typename Item> std::optional<int> stepped(const QList<Item>& items, int current, int step)
{
    if (items.isEmpty())
        return std::nullopt;
    const auto n = items.size();
    qsizetype at = -1;
    for (qsizetype i = 0; i < n; ++i)
        if (items[i].id == current)
            at = i;
    const qsizetype next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    return items[next].id;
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
    m_scroll = scroll;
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
    m_confirm->setToolTip(withSalesKey(m_confirm->text(), SalesAction::confirm));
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
    if (!was || was->cartItems != state->cartItems) {
        selectAfterChange(was ? was->cartItems : QList<CartItem>{}, state->cartItems);
        showCart(state->cartItems);
    }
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
    showSelection();
}

void OrderPanel::selectAfterChange(const QList<CartItem>& before, const QList<CartItem>& after)
{
    const auto indexIn = [](const QList<CartItem>& lines, int id) -> qsizetype {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].product.id == id)
                return i;
        return -1;
    };
    // A line that just came in is the one the cashier works on next.
    for (qsizetype i = after.size() - 1; i >= 0; --i) {
        if (indexIn(before, after[i].product.id) < 0) {
            m_selectedId = after[i].product.id;
            return;
        }
    }
    if (m_selectedId && indexIn(after, *m_selectedId) >= 0)
        return;
    // The chosen line went away: its neighbour takes its place.
    const qsizetype was = m_selectedId ? indexIn(before, *m_selectedId) : -1;
    if (after.isEmpty())
        m_selectedId.reset();
    else
        m_selectedId = after[qBound<qsizetype>(0, was, after.size() - 1)].product.id;
}

void OrderPanel::showSelection()
{
    for (CartItemRow* row : std::as_const(m_rows))
        row->setSelected(m_selectedId == row->item().product.id);
}

const CartItem* OrderPanel::selectedLine() const
{
    const auto* state = std::get_if<HomeLoaded>(&m_bloc.state());
    if (!state || !m_selectedId)
        return nullptr;
    const auto it = std::ranges::find(state->cartItems, *m_selectedId,
                                      [](const CartItem& line) { return line.product.id; });
    return it == state->cartItems.end() ? nullptr : &*it;
}

void OrderPanel::focusCustomerSearch()
{
    m_customer->focusSearch();
    m_scroll->ensureWidgetVisible(m_customer);
}

void OrderPanel::openAddCustomer()
{
    m_customer->openAddDialog();
}

void OrderPanel::stepVat(int step)
{
    const auto* state = std::get_if<HomeLoaded>(&m_bloc.state());
    if (!state)
        return;
    if (const auto id = stepped(state->vatOptions, state->selectedVatId, step))
        m_bloc.add(SelectVat{*id});
}

void OrderPanel::stepPayment(int step)
{
    const auto* state = std::get_if<HomeLoaded>(&m_bloc.state());
    if (!state)
        return;
    if (const auto id = stepped(state->paymentMethods, state->selectedPaymentTypeId, step))
        m_bloc.add(SelectPaymentMethod{*id});
}

void OrderPanel::moveSelection(int step)
{
    const auto it =
        std::ranges::find_if(m_rows, [this](const CartItemRow* row) { return row->isSelected(); });
    if (m_rows.isEmpty())
        return;
    const qsizetype at =
        it == m_rows.end() ? 0 : qBound<qsizetype>(0, (it - m_rows.begin()) + step, m_rows.size() - 1);
    m_selectedId = m_rows[at]->item().product.id;
    showSelection();
    m_scroll->ensureWidgetVisible(m_rows[at]);
}

void OrderPanel::changeSelectedQuantity(int delta)
{
    const CartItem* line = selectedLine();
    if (!line || line->quantity + delta < 1)
        return;
    m_bloc.add(UpdateCartItem{line->product.id, line->unitPrice, line->quantity + delta});
}

void OrderPanel::removeSelectedLine()
{
    // The remove event takes one unit at a time; the key takes the whole line.
    const CartItem* line = selectedLine();
    if (!line)
        return;
    const int id = line->product.id;
    for (int units = line->quantity; units > 0; --units)
        m_bloc.add(RemoveFromCart{id});
}

void OrderPanel::confirm()
{
    m_scroll->ensureWidgetVisible(m_confirm);
    if (m_confirm->isEnabled())
        m_confirm->click();
}

void OrderPanel::showVat(const HomeLoaded& state, bool optionsChanged)
{
    m_vatSection->setVisible(!state.vatOptions.isEmpty());
    if (optionsChanged) {
        clearRows(m_vatRows);
        for (const VatOption& option : state.vatOptions) {
            auto* row = new ChoiceRow(option.title, {}, m_vatSection);
            row->setToolTip(withSalesKey(trKey(QStringLiteral("home_tax_type")), SalesAction::nextVat));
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
            row->setToolTip(withSalesKey(QStringLiteral("اختر وسيلة الدفع"), SalesAction::nextPayment));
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
