#include "presentation/home/components/choice_row.h"

#include "presentation/base/primary_icon.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

ChoiceRow::ChoiceRow(const QString& title, const QString& iconAsset, QWidget* parent)
    : QFrame(parent), m_iconAsset(iconAsset), m_title(new QLabel(title, this)), m_mark(new QRadioButton(this))
{
    setObjectName(QStringLiteral("choiceRow"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(AppWidth::s10), int(AppHeight::s8), int(AppWidth::s10), int(AppHeight::s8));
    row->setSpacing(int(AppWidth::s10));
    if (!iconAsset.isEmpty())
        row->addWidget(new PrimaryIcon(iconAsset, this));
    m_title->setFont(getMediumStyle(14).font);
    row->addWidget(m_title, 1);
    // The row takes the taps; the mark only shows the state.
    m_mark->setAutoExclusive(false);
    m_mark->setFocusPolicy(Qt::NoFocus);
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark->setAccessibleName(title);
    row->addWidget(m_mark);
    setChecked(false);
}

void ChoiceRow::setChecked(bool checked)
{
    m_mark->setChecked(checked);
    setStyleSheet(QStringLiteral("#choiceRow { background: %1; border: 1px solid %2; border-radius: %3px; }")
                      .arg(checked ? QStringLiteral("#EEF2F9") : QStringLiteral("white"),
                           checked ? ColorManager::primary.name() : ColorManager::divider.name())
                      .arg(int(AppRadius::s10)));
}

bool ChoiceRow::isChecked() const
{
    return m_mark->isChecked();
}

QString ChoiceRow::title() const
{
    return m_title->text();
}

void ChoiceRow::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ChoiceRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT picked();
}
