/*
 * Lays out rendered receipt pages in a scrolling column, each section under a caption naming its
 * printers and print mode, with a close button below. The constructor builds everything once from
 * the sections it is given; later calls only read. captions() and pageLabels() find their labels
 * by object name, so those names must match the ones set during construction. The widgets belong
 * to the dialog through their parents and go with it.
 */
#include "presentation/settings/components/receipt_preview_dialog.h"

#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "presentation/settings/viewModel/print_mode_label.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ReceiptPreviewDialog::ReceiptPreviewDialog(const QList<ReceiptPreviewSection>& sections, QWidget* parent)
    : QDialog(parent), m_sections(sections)
{
    setWindowTitle(QStringLiteral("معاينة الإيصال"));
    setObjectName(QStringLiteral("receiptPreviewDialog"));
    // The object-name selector keeps this background from being inherited by the labels and the
    // button inside.
    setStyleSheet(QStringLiteral("#receiptPreviewDialog { background: #E9EBF2; }"));

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("previewColumn"));
    column->setStyleSheet(QStringLiteral("#previewColumn { background: #E9EBF2; }"));
    auto* pages = new QVBoxLayout(column);
    pages->setContentsMargins(int(AppWidth::s20), int(AppHeight::s16), int(AppWidth::s20),
                              int(AppHeight::s16));
    pages->setSpacing(int(AppHeight::s12));
    for (const ReceiptPreviewSection& section : sections) {
        // Printers that share a mode share one section, so their names are joined with the Arabic
        // "and", followed by a dash and the mode's label.
        auto* caption = new QLabel(section.printers.join(QStringLiteral(" و ")) + QStringLiteral(" — ") +
                                       printModeLabel(section.mode),
                                   column);
        caption->setObjectName(QStringLiteral("previewCaption"));
        caption->setFont(getSemiBoldStyle(16, ColorManager::primary).font);
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(ColorManager::primary.name()));
        pages->addWidget(caption);
        for (const QImage& page : section.pages) {
            auto* paper = new QLabel(column);
            paper->setObjectName(QStringLiteral("previewPage"));
            paper->setPixmap(QPixmap::fromImage(page));
            // Paper is white whatever the theme; a thin edge sets it off the background.
            paper->setStyleSheet(QStringLiteral("background: white; border: 1px solid #C9CCD8;"));
            // The 1 px border on each side needs 2 px more than the image; a page 576 px wide gets
            // a 578 px label and is shown unscaled.
            paper->setFixedSize(page.width() + 2, page.height() + 2);
            pages->addWidget(paper, 0, Qt::AlignHCenter);
        }
    }
    pages->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With no horizontal bar the dialog itself must be wide enough for a page, which the resize()
    // below sees to for 576 px pages.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(column);

    auto* close = new QPushButton(QStringLiteral("إغلاق"), this);
    close->setObjectName(QStringLiteral("previewClose"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(getSemiBoldStyle(15, Qt::white).font);
    close->setMinimumHeight(int(AppHeight::s45));
    close->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: %2px;"
                                        " padding: 0 %3px; }")
                             .arg(ColorManager::primary.name())
                             .arg(int(AppRadius::s10))
                             .arg(int(AppWidth::s40)));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, int(AppHeight::s16));
    layout->addWidget(scroll, 1);
    layout->addWidget(close, 0, Qt::AlignHCenter);

    // Wide enough for the 80 mm paper, as tall as the window allows.
    const int available = parent ? parent->window()->height() : 900;
    // The width is 576 + 2 + 40 + 24 = 642. The height leaves 40 px of the window free and stays
    // between 400 and 1000: a 900 px window gives 860, one of 1200 gives 1000, one of 300 gives
    // 400.
    resize(576 + 2 + 2 * int(AppWidth::s20) + 24, qMax(400, qMin(available - 40, 1000)));
}

QStringList ReceiptPreviewDialog::captions() const
{
    QStringList texts;
    // The search goes through nested children as well, which it must, because the captions sit in
    // the scrolled column and not directly in the dialog.
    for (const QLabel* caption : findChildren<QLabel*>(QStringLiteral("previewCaption")))
        texts.append(caption->text());
    return texts;
}

QList<QLabel*> ReceiptPreviewDialog::pageLabels() const
{
    return findChildren<QLabel*>(QStringLiteral("previewPage"));
}
