#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a screen shows, read from its widgets by object name.

// The text of the label `objectName` below `root` while it is visible; empty
// when it is hidden or missing.
QString shownLabelText(const QWidget* root, const QString& objectName);
// The texts of a table row's cells (DataTableCell), from the leading edge.
QStringList cellTexts(const QWidget* row);
// The texts of the toasts below `root`, oldest first.
QStringList toastTexts(const QWidget* root);
