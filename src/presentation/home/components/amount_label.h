#pragma once

#include "presentation/resources/styles_manager.h"

#include <QWidget>

class QLabel;

// An amount in the shop's currency: the number with two decimals, a blank and
// the riyal picture, in one text style.
class AmountLabel : public QWidget
{
    Q_OBJECT
public:
    static inline const QString currencyAsset = QStringLiteral("assets/icons/currency.svg");

    explicit AmountLabel(const TextStyle& style, QWidget* parent = nullptr);

    // Shows prefix followed by the amount, e.g. "+ 12.50".
    void setAmount(double amount, const QString& prefix = {});
    QString text() const;

private:
    QLabel* m_text;
};
