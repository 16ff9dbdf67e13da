#include "presentation/home/components/product_grid_accessible.h"

#include "presentation/home/components/product_card_delegate.h"
#include "presentation/home/components/product_grid_model.h"
#include "presentation/home/components/product_grid_view.h"

#include <QAccessibleActionInterface>

namespace
{
// One card's add button.
class AddButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AddButtonAccessible(ProductGridView* grid, QAccessibleInterface* parent, int row)
        : m_grid(grid), m_parent(parent), m_row(row)
    {
    }

    bool isValid() const override { return m_grid && m_row < m_grid->model().rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_parent->window(); }
    QAccessibleInterface* parent() const override { return m_parent; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return QStringLiteral("إضافة ") + m_grid->model().product(m_row).name;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local =
            ProductCardDelegate::addButtonRect(m_grid->cardRect(m_row), m_grid->layoutDirection());
        return QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const auto [first, last] = isValid() ? m_grid->visibleRows() : std::pair(-1, -2);
        state.invisible = m_row < first || m_row > last;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            Q_EMIT m_grid->addRequested(m_row);
    }

private:
    QPointer<ProductGridView> m_grid;
    QAccessibleInterface* m_parent;
    int m_row;
};
} // namespace

ProductGridAccessible::ProductGridAccessible(QWidget* viewport, ProductGridView* grid)
    : QAccessibleWidget(viewport, QAccessible::Grouping), m_grid(grid)
{
}

ProductGridAccessible::~ProductGridAccessible()
{
    forgetButtons();
}

QAccessibleInterface* ProductGridAccessible::factory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget") || !object || object->objectName() != viewportName)
        return nullptr;
    auto* viewport = static_cast<QWidget*>(object);
    auto* grid = qobject_cast<ProductGridView*>(viewport->parentWidget());
    return grid ? new ProductGridAccessible(viewport, grid) : nullptr;
}

int ProductGridAccessible::childCount() const
{
    if (!m_grid)
        return 0;
    const auto [first, last] = m_grid->visibleRows();
    return last - first + 1;
}

QAccessibleInterface* ProductGridAccessible::child(int index) const
{
    if (!m_grid || index < 0 || index >= childCount())
        return nullptr;
    return buttonOf(m_grid->visibleRows().first + index);
}

int ProductGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child) {
            const int index = it.key() - m_grid->visibleRows().first;
            return index >= 0 && index < childCount() ? index : -1;
        }
    }
    return -1;
}

QAccessibleInterface* ProductGridAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* button = child(i); button->rect().contains(x, y))
            return button;
    return nullptr;
}

QAccessibleInterface* ProductGridAccessible::buttonOf(int row) const
{
    // Each row keeps one interface, owned by Qt's cache, while the catalogue stays.
    if (const auto it = m_buttons.constFind(row); it != m_buttons.cend())
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(it.value()))
            return known;
    auto* button = new AddButtonAccessible(m_grid, const_cast<ProductGridAccessible*>(this), row);
    m_buttons.insert(row, QAccessible::registerAccessibleInterface(button));
    return button;
}

void ProductGridAccessible::forgetButtons()
{
    for (const QAccessible::Id id : std::as_const(m_buttons))
        QAccessible::deleteAccessibleInterface(id);
    m_buttons.clear();
}
