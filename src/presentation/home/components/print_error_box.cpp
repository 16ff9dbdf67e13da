#include "presentation/home/components/print_error_box.h"

#include "presentation/resources/color_manager.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextLayout>

namespace
{
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 10;
} // namespace

PrintErrorBox::PrintErrorBox(QWidget* parent)
    : QWidget(parent), m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    setObjectName(QStringLiteral("printErrorBox"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_font.setStyleHint(QFont::Monospace);
    m_font.setPixelSize(12);
}

void PrintErrorBox::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    updateGeometry();
    update();
}

QStringList PrintErrorBox::linesFor(int textWidth) const
{
    QString text = m_message;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetrics metrics(m_font);
    QStringList lines;
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(1, textWidth));
        if (i == maxLines - 1)
            // The last line takes whatever is left, cut to fit.
            lines.append(metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, textWidth));
        else
            lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList PrintErrorBox::shownLines() const
{
    return linesFor(width() - 2 * kPaddingX);
}

int PrintErrorBox::heightForWidth(int width) const
{
    const int lines = qMax(1, int(linesFor(width - 2 * kPaddingX).size()));
    return 2 * kPaddingY + lines * QFontMetrics(m_font).lineSpacing();
}

void PrintErrorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = ColorManager::error;
    fill.setAlphaF(0.85f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), 10, 10);
    painter.setPen(Qt::white);
    painter.setFont(m_font);
    const int lineHeight = QFontMetrics(m_font).lineSpacing();
    int y = kPaddingY;
    for (const QString& line : shownLines()) {
        painter.drawText(QRect(kPaddingX, y, width() - 2 * kPaddingX, lineHeight), Qt::AlignCenter, line);
        y += lineHeight;
    }
}
