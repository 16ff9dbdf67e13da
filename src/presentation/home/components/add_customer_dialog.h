#pragma once

#include <QDialog>

class ClientsCubit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// Creates a customer through the opener's clients state holder. Shown with
// open() (modal, no nested loop); closes itself on the first list state that
// is neither adding nor failed, which is how a successful creation ends.
class AddCustomerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AddCustomerDialog(ClientsCubit& cubit, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* phoneField() const { return m_phone; }
    QLabel* nameMessage() const { return m_nameMessage; }
    QLabel* phoneMessage() const { return m_phoneMessage; }
    QLabel* failureMessage() const { return m_failure; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }
    bool isAddProgressShown() const;

private:
    void submit();
    void render();
    void onState();

    ClientsCubit& m_cubit;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLabel* m_nameMessage;
    QLabel* m_phoneMessage;
    QLabel* m_failure;
    QPushButton* m_add;
    QProgressBar* m_addProgress;
    QPushButton* m_cancel;
    QToolButton* m_close;
};
