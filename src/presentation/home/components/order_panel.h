#pragma once

#include <QWidget>

#include <memory>

class AppPrefs;
class ClientsCubit;
class HomeBloc;
class NetworkImageCache;

// The sales screen's order panel: customer, cart, totals, VAT, payment and
// the confirm button. Redraws from the bloc's state and sends it events.
class OrderPanel : public QWidget
{
    Q_OBJECT
public:
    OrderPanel(HomeBloc& bloc, ClientsCubit& clients, std::shared_ptr<AppPrefs> prefs,
               NetworkImageCache& images, QWidget* parent = nullptr);
};
