#include "presentation/home/components/barcode_search_bar.h"

#include "presentation/base/primary_icon.h"
#include "presentation/base/progress_indicator.h"
#include "presentation/home/view/sales_keys.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

BarcodeSearchBar::BarcodeSearchBar(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)),
      m_progress(new ProgressIndicator(int(AppSize::s20), ColorManager::primary, this)),
      m_searchTimer(new QTimer(this))
{
    m_edit->setObjectName(QStringLiteral("productSearch"));
    m_edit->setPlaceholderText(QStringLiteral("ابحث عن منتج أو امسح باركود..."));
    m_edit->setFont(getRegularStyle(15).font);
    PrimaryIcon::lead(m_edit,
                      PrimaryIcon::icon(QStringLiteral("assets/icons/search.svg"), ColorManager::grey));
    setToolTip(withSalesKey(QStringLiteral("البحث عن منتج"), SalesAction::focusSearch));
    m_edit->setClearButtonEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(AppWidth::s10));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_progress);
    m_progress->hide();

    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(searchDebounceMs);
    connect(m_searchTimer, &QTimer::timeout, this, [this] { Q_EMIT searchRequested(m_pendingSearch); });
    // Only the cashier's edits start a search; a scan clears the box and its
    // filter itself.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pendingSearch = text;
        m_searchTimer->start();
    });

    qApp->installEventFilter(this);
}

BarcodeSearchBar::~BarcodeSearchBar()
{
    qApp->removeEventFilter(this);
}

void BarcodeSearchBar::focusBox()
{
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

void BarcodeSearchBar::setScanning(bool scanning)
{
    m_progress->setVisible(scanning);
}

bool BarcodeSearchBar::isScanning() const
{
    return !m_progress->isHidden();
}

bool BarcodeSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!isRepeatDelivery(watched, key) && !key->isAutoRepeat())
            onKeyDown(key);
    }
    return false;
}

bool BarcodeSearchBar::isRepeatDelivery(QObject* watched, const QKeyEvent* event)
{
    // A press from the keyboard reaches its window first, then the focused
    // widget with the same event object.
    if (watched->isWindowType()) {
        m_lastEvent = event;
        m_lastReceiver = nullptr;
        return false;
    }
    if (event == m_lastEvent) {
        if (!m_lastReceiver)
            return true;
        const auto* widget = qobject_cast<QWidget*>(watched);
        const auto* first = qobject_cast<QWidget*>(m_lastReceiver.data());
        if (widget && first && widget != first && widget->isAncestorOf(first))
            return true;
    }
    m_lastEvent = event;
    m_lastReceiver = watched;
    return false;
}

void BarcodeSearchBar::onKeyDown(const QKeyEvent* event)
{
    const std::optional<QString> code =
        m_recognizer.keyDown(event->key(), event->text(), QDateTime::currentMSecsSinceEpoch());
    if (!code)
        return;
    Q_EMIT barcodeScanned(*code);
    // The box is emptied, and so is its filter: a search still pending would
    // narrow the grid to the scanned code while the box shows nothing.
    const bool filtering = m_searchTimer->isActive() || !m_edit->text().isEmpty();
    m_searchTimer->stop();
    m_edit->clear();
    if (filtering) {
        m_pendingSearch.clear();
        Q_EMIT searchRequested(QString());
    }
    // A scan into another field (the customer search, a dialog's field) is
    // taken back out of it, as an edit, so that the field does not act on it.
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!field || field == m_edit || field->isReadOnly())
        return;
    const int end = field->cursorPosition();
    if (end >= code->size() && field->text().left(end).endsWith(*code)) {
        field->setSelection(end - int(code->size()), int(code->size()));
        field->del();
    }
}
