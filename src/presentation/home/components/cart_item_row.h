#pragma once

#include "presentation/home/viewModel/cart_item.h"

#include <QFrame>

class AmountLabel;
class NetworkImageCache;
class QLabel;
class QToolButton;

// One cart line: picture, name, unit price (with a mark when edited),
// quantity, and the reset-price and remove buttons. A tap elsewhere on the
// row asks to edit the line.
class CartItemRow : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kPictureSize = 80;
    // Shown for a product without a picture, or one that cannot be loaded.
    static inline const QString placeholderAsset = QStringLiteral(":/assets/images/logo_char.jpeg");

    explicit CartItemRow(NetworkImageCache& images, QWidget* parent = nullptr);

    void setItem(const CartItem& item);
    const CartItem& item() const { return m_item; }

    // The line the keyboard's quantity and remove keys work on is framed.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QLabel* picture() const { return m_picture; }
    QLabel* nameLabel() const { return m_name; }
    AmountLabel* priceLabel() const { return m_price; }
    QWidget* editMark() const { return m_editMark; }
    QLabel* quantityLabel() const { return m_quantity; }
    QToolButton* resetButton() const { return m_reset; }
    QToolButton* removeButton() const { return m_remove; }
    // Whether the picture shown is the product's own.
    bool showsProductPicture() const { return m_showsProductPicture; }

Q_SIGNALS:
    void tapped();
    void resetPressed();
    void removePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showPicture();
    void applyFrame();
    void onPictureFetched(const QString& url);

    NetworkImageCache& m_images;
    CartItem m_item;
    QLabel* m_picture;
    QLabel* m_name;
    AmountLabel* m_price;
    QWidget* m_editMark;
    QLabel* m_quantity;
    QToolButton* m_reset;
    QToolButton* m_remove;
    bool m_showsProductPicture = false;
    bool m_selected = false;
};
