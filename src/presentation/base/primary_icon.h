#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

class QLineEdit;

// A vector icon from the assets, drawn square and tinted in one colour.
class PrimaryIcon : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 24;

    explicit PrimaryIcon(const QString& assetPath, QWidget* parent = nullptr);

    QString assetPath() const { return m_assetPath; }
    void setAssetPath(const QString& assetPath);
    void setColor(const QColor& color);

    // The same picture as a QIcon, for buttons and tabs.
    static QIcon icon(const QString& assetPath, const QColor& color, int size = kDefaultSize);
    // Puts the icon at the field's start. Qt draws it as a button: it is named
    // after the field's hint, so that no nameless control shows.
    static void lead(QLineEdit* field, const QIcon& icon);
    static QPixmap pixmap(const QString& assetPath, const QColor& color, int size,
                          qreal devicePixelRatio = 1.0);

    QSize sizeHint() const override { return {kDefaultSize, kDefaultSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_assetPath;
    QColor m_color;
};
