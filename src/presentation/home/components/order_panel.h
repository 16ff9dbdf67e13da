#pragma once

#include "presentation/home/viewModel/home_state.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class AmountLabel;
class AppPrefs;
class CartItemRow;
class ChoiceRow;
class ClientsCubit;
class ConfirmButton;
class CustomerSection;
class HomeBloc;
class NetworkImageCache;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The sales screen's order panel: customer, cart, totals, VAT, payment and
// the confirm button. Redraws from the bloc's state and sends it events; each
// part is redrawn only when the fields it shows changed.
class OrderPanel : public QWidget
{
    Q_OBJECT
public:
    OrderPanel(HomeBloc& bloc, ClientsCubit& clients, std::shared_ptr<AppPrefs> prefs,
               NetworkImageCache& images, QWidget* parent = nullptr);

    // The picture of a payment method by its code.
    static QString paymentIconAsset(const QString& code);

    QWidget* content() const { return m_content; }
    CustomerSection* customerSection() const { return m_customer; }
    const QList<CartItemRow*>& cartRows() const { return m_rows; }
    AmountLabel* subtotalLabel() const { return m_subtotal; }
    AmountLabel* taxLabel() const { return m_tax; }
    AmountLabel* totalLabel() const { return m_total; }
    QWidget* vatSection() const { return m_vatSection; }
    const QList<ChoiceRow*>& vatRows() const { return m_vatRows; }
    QLabel* noPaymentsLabel() const { return m_noPayments; }
    const QList<ChoiceRow*>& paymentRows() const { return m_paymentRows; }
    ConfirmButton* confirmButton() const { return m_confirm; }

    // The cart line the quantity and remove keys work on: the line added
    // last, until the cashier moves the choice.
    std::optional<int> selectedProductId() const { return m_selectedId; }

    // The keyboard's ways into the panel.
    void focusCustomerSearch();
    void openAddCustomer();
    void stepVat(int step);
    void stepPayment(int step);
    void moveSelection(int step);
    void changeSelectedQuantity(int delta);
    void removeSelectedLine();
    // Confirms like the button, wherever the panel is scrolled.
    void confirm();

private:
    void onState();
    void showCart(const QList<CartItem>& lines);
    void showVat(const HomeLoaded& state, bool optionsChanged);
    void showPayments(const HomeLoaded& state, bool methodsChanged);
    void openEditor(const CartItem& item);
    void selectAfterChange(const QList<CartItem>& before, const QList<CartItem>& after);
    void showSelection();
    const CartItem* selectedLine() const;

    HomeBloc& m_bloc;
    NetworkImageCache& m_images;
    QScrollArea* m_scroll;
    QWidget* m_content;
    CustomerSection* m_customer;
    QVBoxLayout* m_rowsLayout;
    QList<CartItemRow*> m_rows;
    AmountLabel* m_subtotal;
    AmountLabel* m_tax;
    AmountLabel* m_total;
    QWidget* m_vatSection;
    QVBoxLayout* m_vatLayout;
    QList<ChoiceRow*> m_vatRows;
    QLabel* m_noPayments;
    QVBoxLayout* m_paymentLayout;
    QList<ChoiceRow*> m_paymentRows;
    ConfirmButton* m_confirm;
    std::optional<HomeLoaded> m_shown; // the state drawn last; none while the panel is empty
    std::optional<int> m_selectedId;
};
