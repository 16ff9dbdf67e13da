#pragma once

#include "domain/models/client.h"

#include <QList>
#include <QWidget>

// The client list on wide windows: a dark header row, then one row per
// client in five equal columns, rows alternating white and light grey.
class ClientsTable : public QWidget
{
    Q_OBJECT
public:
    static inline const QColor oddRowBackground{0xF5, 0xF5, 0xF5};

    explicit ClientsTable(const QList<Client>& clients, QWidget* parent = nullptr);

    QList<QWidget*> rows() const { return m_rows; }

private:
    QList<QWidget*> m_rows;
};
