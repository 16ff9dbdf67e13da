#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// What a key of the sales screen does.
enum class SalesAction {
    help,
    focusSearch,
    focusCustomer,
    addCustomer,
    toggleWalkIn,
    nextVat,
    previousVat,
    nextPayment,
    previousPayment,
    previousLine,
    nextLine,
    moreQuantity,
    lessQuantity,
    removeLine,
    orderHistory,
    confirm,
    close,
};

// The sales screen's keys, one table for the shortcuts, the help overlay and
// the tool tips. A barcode scanner types digits, letters, '-' and Return,
// fast: none of these keys is one of them, since a matched shortcut never
// reaches the scan recognizer and would cut a scan short.
struct SalesKey {
    SalesAction action;
    QList<QKeySequence> keys; // the first one is the one shown
    QString description;      // Arabic, as the help overlay lists it
};

const QList<SalesKey>& salesKeys();
const SalesKey& salesKey(SalesAction action);
// "F6", "Ctrl++": the key as the controls show it.
QString salesKeyText(SalesAction action);
// "text (F6)": a control's tool tip with its key.
QString withSalesKey(const QString& text, SalesAction action);
