#pragma once

#include <QString>

struct VatOption {
    int id = 0;
    QString title;
    double percentage = 0.0; // percent
    bool isSelected = false;

    VatOption copyWith(bool selected) const
    {
        VatOption copy = *this;
        copy.isSelected = selected;
        return copy;
    }

    bool operator==(const VatOption&) const = default;
};
