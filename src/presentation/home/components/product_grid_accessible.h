#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class ProductGridView;

// The product grid paints its cards itself, so it has no child widgets a
// screen reader could find. This gives its viewport one pressable child per
// card in view: the card's add button, named after the product.
class ProductGridAccessible : public QAccessibleWidget
{
public:
    static inline const QString viewportName = QStringLiteral("productGridViewport");

    ProductGridAccessible(QWidget* viewport, ProductGridView* grid);
    ~ProductGridAccessible() override;

    // Builds this interface for the grid's viewport, none for anything else.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QAccessibleInterface* buttonOf(int row) const;
    void forgetButtons();

    QPointer<ProductGridView> m_grid;
    mutable QHash<int, QAccessible::Id> m_buttons; // by grid row
};
