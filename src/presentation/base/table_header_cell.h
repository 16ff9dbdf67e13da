#pragma once

#include <QLabel>

// A column title in the dark header row of a table: centred, bold, white.
// The owner lays it out with its width share as the stretch factor; a share
// of 0 leaves the cell its natural width.
class TableHeaderCell : public QLabel
{
    Q_OBJECT
public:
    explicit TableHeaderCell(const QString& title, int share = 1, QWidget* parent = nullptr);

    int share() const { return m_share; }

private:
    int m_share;
};
