#include "presentation/home/components/add_customer_dialog.h"

#include "presentation/clients/viewModel/clients_cubit.h"

AddCustomerDialog::AddCustomerDialog(ClientsCubit& cubit, QWidget* parent) : QDialog(parent)
{
    Q_UNUSED(cubit);
    setModal(true);
}
