#pragma once

#include <QWidget>

class QGridLayout;

// The sales screen's key list, shown over the whole screen on F1. It never
// takes the keyboard focus, so that a scan in progress keeps its target; a
// click anywhere closes it.
class KeyHelpOverlay : public QWidget
{
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("اختصارات لوحة المفاتيح");

    explicit KeyHelpOverlay(QWidget* parent = nullptr);

    // (key, description) of each line shown, in order.
    QList<std::pair<QString, QString>> lines() const;

Q_SIGNALS:
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QGridLayout* m_grid;
};
