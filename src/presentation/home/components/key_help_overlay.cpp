/*
 * Builds a translucent layer with a white card on it that lists each entry of salesKeys() as one
 * grid row, the key names in column 0 and the description in column 1. The labels in that grid are
 * the only record of the list, and lines() reads them back. Showing and hiding the widget, by
 * whatever route, is reported through shownChanged.
 */
#include "presentation/home/components/key_help_overlay.h"

#include "presentation/base/styled_label.h"
#include "presentation/home/view/sales_keys.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace
{
QString keysOf(const SalesKey& key)
{
    QStringList shown;
    for (const QKeySequence& sequence : key.keys)
        shown.append(sequence.toString(QKeySequence::NativeText));
    return shown.join(QStringLiteral(" / "));
}
} // namespace

KeyHelpOverlay::KeyHelpOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyHelpOverlay"));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title);

    auto* outer = new QVBoxLayout(this);
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("keyHelpCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card itself, so its white, rounded background is not inherited by the
    // labels inside it.
    card->setStyleSheet(
        QStringLiteral("#keyHelpCard { background: white; border-radius: %1px; }").arg(int(AppRadius::s12)));
    outer->addWidget(card, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(int(AppWidth::s20), int(AppHeight::s20), int(AppWidth::s20),
                               int(AppHeight::s20));
    column->setSpacing(int(AppHeight::s12));
    column->addWidget(styledLabel(title, getBoldStyle(18, ColorManager::primary), card));

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(int(AppWidth::s20));
    m_grid->setVerticalSpacing(int(AppHeight::s5));
    int row = 0;
    for (const SalesKey& key : salesKeys()) {
        QLabel* keys = styledLabel(keysOf(key), getBoldStyle(13), card);
        // Key names read left to right inside the right-to-left list.
        keys->setLayoutDirection(Qt::LeftToRight);
        keys->setTextFormat(Qt::PlainText);
        m_grid->addWidget(keys, row, 0);
        m_grid->addWidget(styledLabel(key.description, getRegularStyle(13, ColorManager::grey), card), row,
                          1);
        ++row;
    }
    column->addLayout(m_grid);
    column->addWidget(styledLabel(QStringLiteral("الماسح الضوئي يعمل في كل الأحوال، أينما كان المؤشر."),
                                  getRegularStyle(12, ColorManager::grey), card));
}

// Walks the grid rather than salesKeys(), so the result is what the labels really hold. Every row
// needs a QLabel in both columns, as the constructor lays them out, because the casts are
// dereferenced directly.
QList<std::pair<QString, QString>> KeyHelpOverlay::lines() const
{
    QList<std::pair<QString, QString>> shown;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const auto* keys = qobject_cast<QLabel*>(m_grid->itemAtPosition(row, 0)->widget());
        const auto* text = qobject_cast<QLabel*>(m_grid->itemAtPosition(row, 1)->widget());
        shown.append({keys->text(), text->text()});
    }
    return shown;
}

void KeyHelpOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Q_EMIT shownChanged(true);
}

void KeyHelpOverlay::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT shownChanged(false);
}

void KeyHelpOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black at 110 of 255, about 43 percent, keeps the screen underneath readable.
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void KeyHelpOverlay::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from travelling on to the parent widget. hide() then leads to
    // hideEvent(), which announces the change.
    event->accept();
    hide();
}
