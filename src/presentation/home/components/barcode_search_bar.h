#pragma once

#include "presentation/home/viewModel/barcode_scan_recognizer.h"

#include <QPointer>
#include <QWidget>

class ProgressIndicator;
class QKeyEvent;
class QLineEdit;
class QTimer;

// The product search box. Sends its text 300 ms after the last edit, and
// watches every key press of the application (wherever the focus is) to tell
// a barcode scanner's burst of keys from typing.
class BarcodeSearchBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int searchDebounceMs = 300;

    explicit BarcodeSearchBar(QWidget* parent = nullptr);
    ~BarcodeSearchBar() override;

    // Shows the small progress indicator at the end of the box.
    void setScanning(bool scanning);
    bool isScanning() const;

    QLineEdit* lineEdit() const { return m_edit; }
    // Puts the caret in the box with its text selected, ready to be typed over.
    void focusBox();

Q_SIGNALS:
    void searchRequested(const QString& text);
    void barcodeScanned(const QString& code);

protected:
    // The application-wide key hook: sees each key-down once and always lets
    // it through to the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether this delivery is the same key press reaching another receiver
    // (the window's widget after the window, a parent after an ignoring child,
    // a forwarding filter's target).
    bool isRepeatDelivery(QObject* watched, const QKeyEvent* event);
    void onKeyDown(const QKeyEvent* event);

    QLineEdit* m_edit;
    ProgressIndicator* m_progress;
    QTimer* m_searchTimer;
    QString m_pendingSearch;
    BarcodeScanRecognizer m_recognizer;

    const QKeyEvent* m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver; // null when the press came in through a window
};
