#pragma once

#include <QFrame>

class QLabel;
class QRadioButton;

// One choice of a list (a VAT option, a payment method): an optional icon,
// the title and a radio mark. A tap anywhere on the row picks it.
class ChoiceRow : public QFrame
{
    Q_OBJECT
public:
    ChoiceRow(const QString& title, const QString& iconAsset = {}, QWidget* parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const;
    QString title() const;
    QString iconAsset() const { return m_iconAsset; }

Q_SIGNALS:
    void picked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_iconAsset;
    QLabel* m_title;
    QRadioButton* m_mark;
};
