#pragma once

#include "presentation/settings/viewModel/receipt_preview.h"

#include <QDialog>

class QLabel;

// The pages the printers would print, one section per print mode, under each
// other in a scrolling column at the printer's own resolution.
class ReceiptPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    ReceiptPreviewDialog(const QList<ReceiptPreviewSection>& sections, QWidget* parent = nullptr);

    const QList<ReceiptPreviewSection>& sections() const { return m_sections; }
    // The section titles, in order, as shown.
    QStringList captions() const;
    QList<QLabel*> pageLabels() const;

private:
    QList<ReceiptPreviewSection> m_sections;
};
