#include "widget_probes.h"

#include "presentation/base/data_table_cell.h"

#include <QLabel>

QString shownLabelText(const QWidget* root, const QString& objectName)
{
    auto* label = root->findChild<QLabel*>(objectName);
    return label && label->isVisible() ? label->text() : QString();
}

QStringList cellTexts(const QWidget* row)
{
    QStringList texts;
    for (auto* cell : row->findChildren<DataTableCell*>())
        texts.append(cell->text());
    return texts;
}

QStringList toastTexts(const QWidget* root)
{
    QStringList messages;
    for (auto* label : root->findChildren<QLabel*>(QStringLiteral("toastMessage")))
        messages.append(label->text());
    return messages;
}
