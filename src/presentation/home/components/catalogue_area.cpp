#include "presentation/home/components/catalogue_area.h"

#include "presentation/base/network_image_cache.h"
#include "presentation/base/primary_icon.h"
#include "presentation/home/components/barcode_search_bar.h"
#include "presentation/home/components/chip_row.h"
#include "presentation/home/components/product_card_delegate.h"
#include "presentation/home/components/product_grid_model.h"
#include "presentation/home/components/product_grid_view.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
template <typename Item> QList<ChipRow::Chip> chipsOf(const QList<Item>& items)
{
    QList<ChipRow::Chip> chips;
    chips.reserve(items.size());
    for (const Item& item : items)
        chips.append({item.id, item.name});
    return chips;
}
} // namespace

CatalogueArea::CatalogueArea(HomeBloc& bloc, NetworkImageCache& images, QWidget* parent)
    : QWidget(parent), m_bloc(bloc), m_toggle(new QToolButton(this)), m_search(new BarcodeSearchBar(this)),
      m_categories(new ChipRow(this)), m_subCategories(new ChipRow(this)), m_brands(new ChipRow(this)),
      m_title(new QLabel(QStringLiteral("المنتجات"), this)), m_model(new ProductGridModel(this)),
      m_delegate(new ProductCardDelegate(images, this)),
      m_grid(new ProductGridView(*m_model, *m_delegate, this))
{
    setObjectName(QStringLiteral("catalogueArea"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#catalogueArea { background: #F7F8FC; }"));

    m_toggle->setObjectName(QStringLiteral("sidebarToggle"));
    m_toggle->setIconSize(QSize(int(AppSize::s24), int(AppSize::s24)));
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFocusPolicy(Qt::NoFocus);
    m_title->setFont(getBoldStyle(18).font);
    m_grid->setObjectName(QStringLiteral("productGrid"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(AppWidth::s16), int(AppHeight::s12), int(AppWidth::s16), 0);
    layout->setSpacing(int(AppHeight::s8));
    auto* top = new QHBoxLayout;
    top->setSpacing(int(AppWidth::s10));
    top->addWidget(m_toggle);
    top->addWidget(m_search, 1);
    layout->addLayout(top);
    layout->addWidget(m_categories);
    layout->addWidget(m_subCategories);
    layout->addWidget(m_brands);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    m_subCategories->hide();

    connect(m_toggle, &QToolButton::clicked, this, [this] { m_bloc.add(ToggleSidebar{}); });
    connect(m_search, &BarcodeSearchBar::searchRequested, this,
            [this](const QString& text) { m_bloc.add(SearchProducts{text}); });
    connect(m_search, &BarcodeSearchBar::barcodeScanned, this,
            [this](const QString& code) { m_bloc.add(ScanBarcode{code}); });
    connect(m_categories, &ChipRow::chipClicked, this, [this](int id) { m_bloc.add(FilterByCategory{id}); });
    connect(m_subCategories, &ChipRow::chipClicked, this,
            [this](int id) { m_bloc.add(FilterBySubCategory{id}); });
    connect(m_brands, &ChipRow::chipClicked, this, [this](int id) { m_bloc.add(FilterByBrand{id}); });
    connect(m_grid, &ProductGridView::addRequested, this, [this](int row) {
        m_bloc.add(AddToCart{m_model->product(row), 1});
    });
    connect(&images, &NetworkImageCache::finished, m_grid->viewport(), qOverload<>(&QWidget::update));
    connect(&m_bloc, &StateHolderBase::stateChanged, this, [this] {
        if (const auto* loaded = std::get_if<HomeLoaded>(&m_bloc.state()))
            render(*loaded);
    });
    if (const auto* loaded = std::get_if<HomeLoaded>(&m_bloc.state()))
        render(*loaded);
}

void CatalogueArea::render(const HomeLoaded& state)
{
    const bool hidden = state.isSidebarCollapsed;
    if (m_toggleShowsHidden != hidden) {
        m_toggleShowsHidden = hidden;
        m_toggle->setIcon(PrimaryIcon::icon(hidden ? QStringLiteral("assets/icons/menu.svg")
                                                   : QStringLiteral("assets/icons/menu_open.svg"),
                                            ColorManager::black));
        m_toggle->setToolTip(hidden ? QStringLiteral("إظهار الشريط الجانبي")
                                    : QStringLiteral("إخفاء الشريط الجانبي"));
        m_toggle->setAccessibleName(m_toggle->toolTip());
    }
    m_search->setScanning(state.isScanningBarcode);

    m_categories->setChips(chipsOf(state.categories), state.selectedCategoryId);
    QList<ChipRow::Chip> subCategories;
    if (state.selectedCategoryId) {
        for (const Category& category : state.categories)
            if (category.id == *state.selectedCategoryId) {
                subCategories = chipsOf(category.subCategories);
                break;
            }
    }
    m_subCategories->setChips(subCategories, state.selectedSubCategoryId);
    m_subCategories->setVisible(!subCategories.isEmpty());
    m_brands->setChips(chipsOf(state.brands), state.selectedBrandId);

    m_grid->setColumnCount(state.gridColumnCount);
    m_model->setProducts(state.products);
}
