#include "presentation/home/components/order_panel.h"

#include "app/app_prefs.h"
#include "presentation/base/network_image_cache.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/viewModel/home_bloc.h"

OrderPanel::OrderPanel(HomeBloc& bloc, ClientsCubit& clients, std::shared_ptr<AppPrefs> prefs,
                       NetworkImageCache& images, QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(bloc);
    Q_UNUSED(clients);
    Q_UNUSED(prefs);
    Q_UNUSED(images);
}
