/*
 * Lays out a title and a wrapping subtitle beside a ToggleSwitch on a rounded panel, and turns a
 * left click released inside the row into a click on that switch. The tile holds no on/off flag:
 * the switch does, so callers set it and listen to it through toggle().
 */
#include "presentation/settings/components/switch_tile.h"

#include "presentation/base/toggle_switch.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

SwitchTile::SwitchTile(const QString& title, const QString& subtitle, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("switchTile"));
    // Qt paints a style sheet background on a QWidget subclass only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#switchTile { background: #F6F7FB; border-radius: %1px; }").arg(int(AppRadius::s12)));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(AppWidth::s16), int(AppHeight::s12), int(AppWidth::s16), int(AppHeight::s12));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(AppHeight::s5));
    m_title = new QLabel(title, this);
    m_title->setFont(getMediumStyle(15, Qt::black).font);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setFont(getRegularStyle(12, ColorManager::grey).font);
    // Only the font is taken from the TextStyle above, so the grey has to be applied separately.
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(ColorManager::grey.name()));
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(this);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
}

QString SwitchTile::title() const
{
    return m_title->text();
}

QString SwitchTile::subtitle() const
{
    return m_subtitle->text();
}

void SwitchTile::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the row before releasing cancels the toggle.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_switch->click();
    QWidget::mouseReleaseEvent(event);
}
