#pragma once

#include "domain/models/client.h"

#include <QList>
#include <QWidget>

#include <optional>

class ClientsCubit;
class CustomerCard;
class HomeBloc;
struct HomeLoaded;
class PrimaryTextFF;
class QAbstractItemView;
class QCompleter;
class QModelIndex;
class QStandardItemModel;
class QToolButton;
class ToggleSwitch;

// Who the order is for: the walk-in switch and card, or a customer searched
// through the screen's clients state holder and chosen from a list.
class CustomerSection : public QWidget
{
    Q_OBJECT
public:
    CustomerSection(HomeBloc& bloc, ClientsCubit& clients, QWidget* parent = nullptr);

    // Redraws from the customer fields of the sales state.
    void showCustomer(const HomeLoaded& state);

    ToggleSwitch* walkInSwitch() const { return m_switch; }
    CustomerCard* defaultCard() const { return m_defaultCard; }
    CustomerCard* selectedCard() const { return m_selectedCard; }
    PrimaryTextFF* searchField() const { return m_search; }
    QToolButton* addButton() const { return m_add; }
    QAbstractItemView* choiceList() const;

    // Puts the caret in the customer search, turning the walk-in customer
    // off first when the search is hidden behind it.
    void focusSearch();
    void openAddDialog();

private:
    void onSearchEdited(const QString& text);
    // Offers the clients of the holder's latest list, or nothing while it loads.
    void offerClients();
    void choose(const QModelIndex& index);

    HomeBloc& m_bloc;
    ClientsCubit& m_clients;
    ToggleSwitch* m_switch;
    CustomerCard* m_defaultCard;
    QWidget* m_searchRow;
    PrimaryTextFF* m_search;
    QToolButton* m_add;
    CustomerCard* m_selectedCard;
    QStandardItemModel* m_choices;
    QCompleter* m_completer;
    QList<Client> m_offered;
    QString m_query;                    // what the cashier typed; empty once a customer is chosen
    std::optional<Client> m_seenClient; // the chosen customer the field shows
};
