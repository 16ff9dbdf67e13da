#pragma once

#include <QWidget>

class QLabel;
class ToggleSwitch;

// A setting that is on or off: its title and a line explaining it, with the
// switch at the row's end. Clicking anywhere on the row toggles it.
class SwitchTile : public QWidget
{
    Q_OBJECT
public:
    SwitchTile(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return m_switch; }
    QString title() const;
    QString subtitle() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    ToggleSwitch* m_switch;
};
