#pragma once

#include <QDialog>

class ClientsCubit;

// Creates a customer through the opener's clients state holder. Shown with
// open() (modal, no nested loop); closes itself after a creation succeeds.
class AddCustomerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AddCustomerDialog(ClientsCubit& cubit, QWidget* parent = nullptr);
};
