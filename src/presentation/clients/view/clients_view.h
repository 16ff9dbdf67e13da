#pragma once

#include "presentation/base/list_page.h"

#include <chrono>
#include <memory>

class ClientsCubit;
struct ClientsLoaded;

// The customer list: clients page by page as a table (wide) or cards
// (narrow), search, and the add-client dialog on this screen's holder.
class ClientsView : public ListPage
{
    Q_OBJECT
public:
    ClientsView(std::shared_ptr<ClientsCubit> cubit, AppNavigation& navigation,
                std::chrono::milliseconds searchDelay = std::chrono::milliseconds(500),
                QWidget* parent = nullptr);

    QPushButton* addButton() const { return m_addButton; }

private:
    void redraw();
    QWidget* header();
    QWidget* loadedContent(const ClientsLoaded& state);
    void openAddDialog();

    std::shared_ptr<ClientsCubit> m_cubit;
    QPushButton* m_addButton = nullptr;
};
