#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// An order's invoice download: a download icon, or a small progress ring
// while this order's invoice is being fetched.
class DownloadControl : public QWidget
{
    Q_OBJECT
public:
    DownloadControl(bool downloading, std::function<void()> onTap, QWidget* parent = nullptr);

    // Null while downloading.
    QToolButton* button() const { return m_button; }

private:
    QToolButton* m_button = nullptr;
};
