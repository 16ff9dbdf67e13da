#pragma once

#include <QWidget>

// The dark rounded badge that says a receipt is printing.
class PrintingBadge : public QWidget
{
    Q_OBJECT
public:
    explicit PrintingBadge(QWidget* parent = nullptr);
};
