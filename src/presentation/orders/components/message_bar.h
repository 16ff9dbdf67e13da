#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A floating bar along the bottom of its screen with one message and the
// action "حسناً" that dismisses it: green for good news, red otherwise.
class MessageBar : public QFrame
{
    Q_OBJECT
public:
    static inline const QColor successColor{0x2E, 0x7D, 0x32};
    static inline const QColor failureColor{0xD3, 0x2F, 0x2F};

    explicit MessageBar(QWidget* screen);

    void showMessage(const QString& message, bool success);

    QString message() const;
    bool isSuccess() const { return m_success; }
    QPushButton* dismissButton() const { return m_dismiss; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* m_text;
    QPushButton* m_dismiss;
    bool m_success = false;
};
