#pragma once

#include <QPushButton>

class QTimer;

// A form action that can be busy: while busy it is disabled and shows a small
// spinning indicator in place of its icon, with its busy text (its label when
// it has none). text() is always what the button shows.
class BusyButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Look { filled, outlined, destructive };

    BusyButton(const QString& label, const QString& iconAsset, Look look, QWidget* parent = nullptr);

    void setBusy(bool busy, const QString& busyText = {});
    bool isBusy() const { return m_busy; }
    QString label() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor inkColor() const;

    QString m_label;
    QString m_iconAsset;
    Look m_look;
    bool m_busy = false;
    QTimer* m_spin;
    int m_angle = 0;
};
