#pragma once

#include <QWidget>

#include <optional>

class BarcodeSearchBar;
class ChipRow;
class HomeBloc;
class NetworkImageCache;
class ProductCardDelegate;
class ProductGridModel;
class ProductGridView;
class QLabel;
class QToolButton;
struct HomeLoaded;

// The middle of the sales screen: sidebar toggle, search box, category,
// sub-category and brand chips, the title and the product grid. Draws the
// bloc's loaded state and sends it the cashier's choices.
class CatalogueArea : public QWidget
{
    Q_OBJECT
public:
    CatalogueArea(HomeBloc& bloc, NetworkImageCache& images, QWidget* parent = nullptr);

    QToolButton* sidebarToggle() const { return m_toggle; }
    BarcodeSearchBar* searchBar() const { return m_search; }
    ChipRow* categoryRow() const { return m_categories; }
    ChipRow* subCategoryRow() const { return m_subCategories; }
    ChipRow* brandRow() const { return m_brands; }
    ProductGridView* grid() const { return m_grid; }
    ProductCardDelegate* cardDelegate() const { return m_delegate; }
    ProductGridModel* gridModel() const { return m_model; }

private:
    void render(const HomeLoaded& state);

    HomeBloc& m_bloc;
    QToolButton* m_toggle;
    BarcodeSearchBar* m_search;
    ChipRow* m_categories;
    ChipRow* m_subCategories;
    ChipRow* m_brands;
    QLabel* m_title;
    ProductGridModel* m_model;
    ProductCardDelegate* m_delegate;
    ProductGridView* m_grid;
    std::optional<bool> m_toggleShowsHidden; // the sidebar state the toggle was last drawn for
};
