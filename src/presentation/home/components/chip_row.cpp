#include "presentation/home/components/chip_row.h"

#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace
{
const char* const kChipId = "chipId";

QString chipStyle(bool selected)
{
    const QColor fill = selected ? ColorManager::primary : ColorManager::white;
    const QColor text = selected ? ColorManager::white : ColorManager::grey;
    const QColor border = selected ? ColorManager::primary : ColorManager::divider;
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 18px; padding: 0 18px; }")
        .arg(fill.name(), text.name(), border.name());
}
} // namespace

ChipRow::ChipRow(QWidget* parent) : QScrollArea(parent)
{
    setFixedHeight(rowHeight);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"
                                 "QScrollBar:horizontal { height: 4px; background: transparent; }"
                                 "QScrollBar::handle:horizontal { background: #C9CBD6; border-radius: 2px; }"
                                 "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }"));
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("chipStrip"));
    strip->setStyleSheet(QStringLiteral("#chipStrip { background: transparent; }"));
    m_layout = new QHBoxLayout(strip);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(int(AppWidth::s10));
    m_layout->addStretch();
    setWidget(strip);
}

void ChipRow::setChips(const QList<Chip>& chips, std::optional<int> selectedId)
{
    if (chips != m_chips) {
        m_chips = chips;
        qDeleteAll(m_buttons);
        m_buttons.clear();
        for (const Chip& chip : chips) {
            auto* button = new QPushButton(chip.label, widget());
            button->setProperty(kChipId, chip.id);
            button->setFixedHeight(36);
            button->setCursor(Qt::PointingHandCursor);
            button->setFocusPolicy(Qt::NoFocus);
            button->setFont(getMediumStyle(14).font);
            connect(button, &QPushButton::clicked, this, [this, id = chip.id] { Q_EMIT chipClicked(id); });
            m_layout->insertWidget(m_layout->count() - 1, button);
            m_buttons.append(button);
        }
    }
    highlight(selectedId);
}

void ChipRow::highlight(std::optional<int> selectedId)
{
    for (QPushButton* button : m_buttons) {
        const bool selected = selectedId == button->property(kChipId).toInt();
        if (button->property("selected").isValid() && button->property("selected").toBool() == selected)
            continue;
        button->setProperty("selected", selected);
        button->setStyleSheet(chipStyle(selected));
    }
}

void ChipRow::wheelEvent(QWheelEvent* event)
{
    // The row only scrolls sideways; an ordinary wheel turn moves it too.
    QScrollBar* bar = horizontalScrollBar();
    const QPoint delta = event->angleDelta();
    const int step = qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y();
    bar->setValue(bar->value() - step);
    event->accept();
}
