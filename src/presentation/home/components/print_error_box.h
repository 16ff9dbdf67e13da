#pragma once

#include <QStringList>
#include <QWidget>

// The last print failure, white on a red box: small monospace type, centred,
// at most two lines, the second cut with an ellipsis.
class PrintErrorBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxLines = 2;

    explicit PrintErrorBox(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const { return m_message; }
    // The lines drawn at the box's present width.
    QStringList shownLines() const;

    // The height the box needs at that width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(int textWidth) const;

    QString m_message;
    QFont m_font;
};
