#pragma once

#include "domain/models/client.h"

#include <QFrame>

class QLabel;
class QToolButton;

// A green card naming a customer: person icon, name and, under it, the phone;
// optionally a cross that asks to drop the customer.
class CustomerCard : public QFrame
{
    Q_OBJECT
public:
    explicit CustomerCard(bool clearable, QWidget* parent = nullptr);

    void setClient(const Client& client);
    QString name() const;
    QString phone() const;
    QToolButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void clearPressed();

private:
    QLabel* m_name;
    QLabel* m_phone;
    QToolButton* m_clear = nullptr;
};
