#pragma once

#include <QWidget>

class QHBoxLayout;

// The navy strip at the top of a data table, rounded at its upper corners;
// the owner fills its row with header cells.
class TableHeaderBar : public QWidget
{
    Q_OBJECT
public:
    explicit TableHeaderBar(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }

private:
    QHBoxLayout* m_row;
};
