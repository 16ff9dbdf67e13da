#include "presentation/home/components/customer_section.h"

#include "presentation/base/primary_icon.h"
#include "presentation/base/primary_text_ff.h"
#include "presentation/base/toggle_switch.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/components/add_customer_dialog.h"
#include "presentation/home/components/customer_card.h"
#include "presentation/home/view/sales_keys.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "translation/translation_loader.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
constexpr int kClientRowRole = Qt::UserRole;
} // namespace

CustomerSection::CustomerSection(HomeBloc& bloc, ClientsCubit& clients, QWidget* parent)
    : QWidget(parent), m_bloc(bloc), m_clients(clients)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(AppHeight::s10));

    auto* title = new QLabel(QStringLiteral("بيانات العميل"), this);
    title->setFont(getBoldStyle(16).font);
    column->addWidget(title);

    auto* walkInRow = new QHBoxLayout;
    auto* walkInText = new QLabel(trKey(QStringLiteral("use_default_customer")), this);
    walkInText->setFont(getRegularStyle(14, ColorManager::grey).font);
    walkInRow->addWidget(walkInText, 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setAccessibleName(walkInText->text());
    m_switch->setToolTip(withSalesKey(walkInText->text(), SalesAction::toggleWalkIn));
    walkInRow->addWidget(m_switch);
    column->addLayout(walkInRow);

    m_defaultCard = new CustomerCard(false, this);
    column->addWidget(m_defaultCard);

    m_searchRow = new QWidget(this);
    auto* searchRow = new QHBoxLayout(m_searchRow);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(int(AppWidth::s10));
    m_search =
        new PrimaryTextFF({QStringLiteral("أدخل رقم العميل أو الاسم"), std::nullopt, {}, false}, m_searchRow);
    m_search->setToolTip(withSalesKey(QStringLiteral("البحث عن عميل"), SalesAction::focusCustomer));
    searchRow->addWidget(m_search, 1);
    m_add = new QToolButton(m_searchRow);
    m_add->setAccessibleName(QStringLiteral("إضافة عميل"));
    m_add->setToolTip(withSalesKey(m_add->accessibleName(), SalesAction::addCustomer));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setIcon(
        PrimaryIcon::icon(QStringLiteral("assets/icons/useradd.svg"), Qt::white, int(AppSize::s24)));
    m_add->setIconSize(QSize(int(AppSize::s24), int(AppSize::s24)));
    m_add->setFixedSize(int(AppSize::s48), int(AppSize::s48));
    m_add->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
                             .arg(ColorManager::primary.name())
                             .arg(int(AppRadius::s12)));
    searchRow->addWidget(m_add, 0, Qt::AlignTop);
    column->addWidget(m_searchRow);

    m_selectedCard = new CustomerCard(true, this);
    column->addWidget(m_selectedCard);

    m_choices = new QStandardItemModel(this);
    m_completer = new QCompleter(m_choices, this);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(m_search->lineEdit());
    m_completer->setMaxVisibleItems(4);
    m_completer->popup()->setMaximumHeight(int(AppHeight::s200));
    m_completer->popup()->setFont(getRegularStyle(14).font);

    connect(m_switch, &ToggleSwitch::clicked, this, [this] { m_bloc.add(ToggleDefaultCustomer{}); });
    connect(m_selectedCard, &CustomerCard::clearPressed, this,
            [this] { m_bloc.add(SelectClient{std::nullopt}); });
    connect(m_search->lineEdit(), &QLineEdit::textEdited, this, &CustomerSection::onSearchEdited);
    connect(&m_clients, &StateHolderBase::stateChanged, this, &CustomerSection::offerClients);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &CustomerSection::choose);
    connect(m_add, &QToolButton::clicked, this, &CustomerSection::openAddDialog);
}

QAbstractItemView* CustomerSection::choiceList() const
{
    return m_completer->popup();
}

void CustomerSection::showCustomer(const HomeLoaded& state)
{
    m_switch->setChecked(state.useDefaultCustomer);
    const bool walkIn = state.useDefaultCustomer && state.defaultClient;
    m_defaultCard->setVisible(walkIn);
    if (walkIn)
        m_defaultCard->setClient(*state.defaultClient);
    m_searchRow->setVisible(!walkIn);
    if (walkIn)
        m_completer->popup()->hide();

    m_selectedCard->setVisible(!walkIn && state.selectedClient);
    if (state.selectedClient) {
        m_selectedCard->setClient(*state.selectedClient);
        m_seenClient = state.selectedClient;
    } else if (m_seenClient) {
        // The choice is gone (cleared, or the order was placed): so is its text.
        m_seenClient.reset();
        m_query.clear();
        m_search->setText({});
    }
}

void CustomerSection::onSearchEdited(const QString& text)
{
    m_query = text;
    if (!text.isEmpty())
        m_clients.searchClients(text);
    offerClients();
}

void CustomerSection::offerClients()
{
    const auto* loaded = std::get_if<ClientsLoaded>(&m_clients.state());
    m_offered = (loaded && !m_query.isEmpty()) ? loaded->clients : QList<Client>{};
    m_choices->clear();
    for (qsizetype i = 0; i < m_offered.size(); ++i) {
        auto* item = new QStandardItem(m_offered[i].name + u'\n' + m_offered[i].phone);
        item->setData(int(i), kClientRowRole);
        item->setEditable(false);
        m_choices->appendRow(item);
    }
    if (m_offered.isEmpty() || m_searchRow->isHidden())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void CustomerSection::choose(const QModelIndex& index)
{
    const int row = index.data(kClientRowRole).toInt();
    if (row < 0 || row >= m_offered.size())
        return;
    const Client client = m_offered[row];
    m_query.clear();
    m_completer->popup()->hide();
    m_search->setText(client.name + QStringLiteral(" - ") + client.phone);
    m_bloc.add(SelectClient{client});
}

void CustomerSection::focusSearch()
{
    if (m_searchRow->isHidden())
        m_bloc.add(ToggleDefaultCustomer{});
    if (m_searchRow->isHidden())
        return;
    m_search->lineEdit()->setFocus(Qt::ShortcutFocusReason);
    m_search->lineEdit()->selectAll();
}

void CustomerSection::openAddDialog()
{
    auto* dialog = new AddCustomerDialog(m_clients, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
