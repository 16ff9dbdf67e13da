#pragma once

#include "presentation/home/viewModel/cart_item.h"

#include <QDialog>

#include <optional>

class PrimaryTextFF;
class QLabel;
class QPushButton;
class QToolButton;

// What the cashier settled on for a cart line.
struct EditCartItemResult {
    int quantity = 1;
    double unitPrice = 0.0;

    bool operator==(const EditCartItemResult&) const = default;
};

// Changes the unit price and quantity of one cart line. Checks both fields
// when save is pressed and closes accepted with answer() only when both pass;
// the close icon and cancel close it with nothing.
class EditCartItemDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditCartItemDialog(const CartItem& item, QWidget* parent = nullptr);

    std::optional<EditCartItemResult> answer() const { return m_answer; }

    QLabel* nameLabel() const { return m_name; }
    PrimaryTextFF* priceField() const { return m_price; }
    PrimaryTextFF* quantityField() const { return m_quantity; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void save();
    std::optional<QString> checkPrice(const QString& text) const;
    std::optional<QString> checkQuantity(const QString& text) const;

    CartItem m_item;
    QLabel* m_name = nullptr;
    PrimaryTextFF* m_price = nullptr;
    PrimaryTextFF* m_quantity = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_close = nullptr;
    bool m_checking = false; // the fields are checked on save only
    std::optional<EditCartItemResult> m_answer;
};
