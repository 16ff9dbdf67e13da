/*
 * Draws a two-tab printer form from one PrinterSettingsCubit and sends edits back to it. The data
 * runs in a circle: a widget's signal calls the cubit, the cubit emits stateChanged, and render()
 * copies the whole state onto the widgets with their signals blocked so that the circle stops
 * there. The build functions create the widgets and their connections, and must run before the
 * first render(), which uses those pointers unchecked. Slow work runs as detached coroutines. Once
 * m_left is set, the screen counts as gone: a late preview or reset answer is ignored.
 */
#include "presentation/settings/view/printer_settings_view.h"

#include "presentation/base/app_navigation.h"
#include "presentation/base/primary_icon.h"
#include "presentation/base/toast_notifier.h"
#include "presentation/base/toggle_switch.h"
#include "presentation/common/start_detached.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/routes_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "presentation/settings/components/busy_button.h"
#include "presentation/settings/components/receipt_preview_dialog.h"
#include "presentation/settings/components/switch_tile.h"
#include "presentation/settings/viewModel/print_mode_label.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// These paths go to PrimaryIcon without a resource prefix, while the style sheet in fieldStyle()
// names its arrow image with the full ":/assets/..." form.
const QString wirelessIcon = QStringLiteral("assets/icons/wifi.svg");
const QString usbIcon = QStringLiteral("assets/icons/usb.svg");
const QString printerIcon = QStringLiteral("assets/icons/printer.svg");
const QString checkIcon = QStringLiteral("assets/icons/network_check.svg");
const QString testingText = QStringLiteral("جاري الاختبار...");
const QString noPrintersHint = QStringLiteral("لم يتم العثور على طابعات");
const QString choosePrinterHint = QStringLiteral("اختر اسم الطابعة");

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(getMediumStyle(14, Qt::black).font);
    return label;
}

// Style shared by the line edits and combo boxes of a tab. The arguments fill the markers in
// order: %1 radius, %2 side padding, %3 minimum height, %4 focus border colour. The fill rgba(239,
// 241, 249, 153) is ColorManager::inputFill written out: 0xEF is 239, 0xF1 is 241, 0xF9 is 249,
// and 153 of 255 is 60 %. A change to one has to be repeated in the other.
QString fieldStyle()
{
    return QStringLiteral("QLineEdit, QComboBox { background: rgba(239, 241, 249, 153); border: 1px solid "
                          "#E1E4EE; border-radius: %1px; padding: 0 %2px; min-height: %3px; }"
                          "QLineEdit:focus, QComboBox:focus { border-color: %4; }"
                          "QComboBox::drop-down { border: none; width: 32px; }"
                          "QComboBox::down-arrow { image: url(:/assets/icons/chevron_down.svg); width: 16px;"
                          " height: 16px; }")
        .arg(int(AppRadius::s10))
        .arg(int(AppWidth::s10))
        .arg(int(AppHeight::s45))
        .arg(ColorManager::primary.name());
}

QLabel* note(const QString& text, int size, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(getRegularStyle(size, ColorManager::grey).font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ColorManager::grey.name()));
    label->setWordWrap(true);
    return label;
}

// What the tab builders need from tabPage(): scroll is the widget handed to the tab bar, page is
// the parent for the tab's controls, and column is the layout they are added to. The scroll area
// has no parent until addTab() takes it over; it owns the other two through the holder widget.
struct TabPage {
    QScrollArea* scroll;
    QWidget* page;
    QVBoxLayout* column;
};

// A tab's scrolling column, at most 640 px wide in the middle, opening with a
// printer icon, the tab's title and its hint.
TabPage tabPage(const QString& title, const QString& hint)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the viewport's width. Without this it would stay at its own preferred
    // size, and the page could not be centred in a wide window.
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    auto* page = new QWidget(holder);
    // Set on the page so that it reaches the fields added later as its children; they need no
    // style of their own.
    page->setStyleSheet(fieldStyle());
    page->setMaximumWidth(640);
    centre->addWidget(page);
    scroll->setWidget(holder);

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(int(AppWidth::s26), int(AppHeight::s24), int(AppWidth::s26),
                               int(AppHeight::s24));
    column->setSpacing(int(AppHeight::s10));
    auto* icon = new QLabel(page);
    icon->setPixmap(PrimaryIcon::pixmap(printerIcon, ColorManager::primary, 64, page->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* heading = new QLabel(title, page);
    heading->setFont(getSemiBoldStyle(20).font);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel* explanation = note(hint, 13, page);
    explanation->setAlignment(Qt::AlignCenter);
    column->addWidget(explanation);
    column->addSpacing(int(AppHeight::s10));
    return {scroll, page, column};
}

// The keyboard hints guide on-screen keyboards and do not filter what is typed on a physical one.
// No validator is installed, so the text passed on to the cubit can be empty or hold letters, even
// for the port.
QLineEdit* textField(const QString& hint, const QString& icon, Qt::InputMethodHints keyboard, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    PrimaryIcon::lead(field, PrimaryIcon::icon(icon, ColorManager::grey, 20));
    field->setInputMethodHints(keyboard);
    field->setFont(getRegularStyle(14).font);
    // Addresses and port numbers read left to right even on a right-to-left screen.
    field->setLayoutDirection(Qt::LeftToRight);
    return field;
}

// A printer name reads left to right whatever the screen's direction.
QString leftToRight(const QString& text)
{
    // U+202A opens a left-to-right run and U+202C closes it. The result is for display only: with
    // the two extra characters it no longer equals the printer's name, which is why render()
    // stores the plain name as item data.
    return QChar(0x202A) + text + QChar(0x202C);
}

// Fills a list with the given modes, in order, and keeps the enum value as the item's data. Code
// must go through that data and not the row number, because the rows differ between lists:
// PrintMode::both is row 2 in the wireless list but row 1 in the USB list.
QComboBox* modeList(const QList<PrintMode>& modes, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setFont(getRegularStyle(14).font);
    for (PrintMode mode : modes)
        list->addItem(printModeLabel(mode), int(mode));
    return list;
}

void showMode(QComboBox* list, PrintMode mode)
{
    // findData() gives -1 for a mode the list does not offer, for example productList in the USB
    // list; the first row, mainInvoice, is then shown instead of an empty box.
    const int index = list->findData(int(mode));
    list->setCurrentIndex(index < 0 ? 0 : index);
}

// Asks before every printer setting is wiped; closing it counts as no.
QDialog* resetConfirmation(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("resetDialog"));
    dialog->setWindowTitle(QStringLiteral("إعادة تعيين إعدادات الطابعة"));
    // The dialog frees itself once closed, so callers must not keep the pointer beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(int(AppWidth::s26), int(AppHeight::s24), int(AppWidth::s26),
                               int(AppHeight::s20));
    layout->setSpacing(int(AppHeight::s16));
    auto* title = new QLabel(dialog->windowTitle(), dialog);
    title->setFont(getSemiBoldStyle(18).font);
    auto* text =
        new QLabel(QStringLiteral("سيتم حذف جميع إعدادات الطابعة اللاسلكية و USB. هل أنت متأكد؟"), dialog);
    text->setFont(getRegularStyle(14).font);
    text->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* no = new QPushButton(QStringLiteral("إلغاء"), dialog);
    no->setObjectName(QStringLiteral("resetNo"));
    auto* yes = new QPushButton(QStringLiteral("إعادة التعيين"), dialog);
    yes->setObjectName(QStringLiteral("resetYes"));
    yes->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(ColorManager::error.name()));
    for (QPushButton* button : {no, yes}) {
        button->setFont(getMediumStyle(14).font);
        button->setCursor(Qt::PointingHandCursor);
        // A push button in a dialog is auto-default unless told otherwise, and Enter would then
        // press one of them. With this off for both, Enter alone does not confirm the wipe.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Both buttons end in finished(), with Rejected or Accepted as the answer. Escape and the
    // window's close button also give Rejected, so askToReset() has to test for Accepted only.
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->setMinimumWidth(420);
    return dialog;
}
} // namespace

PrinterSettingsView::PrinterSettingsView(std::unique_ptr<PrinterSettingsCubit> cubit,
                                         AppNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_cubit(std::move(cubit)), m_navigation(navigation)
{
    // The palette's window colour is painted only when the widget fills its own background, so the
    // white set below depends on this flag.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("appBar"));
    appBar->setAttribute(Qt::WA_StyledBackground);
    appBar->setStyleSheet(QStringLiteral("#appBar { background: %1; }"
                                         "#appBar QToolButton { color: white; border: none; padding: 6px;"
                                         " border-radius: 8px; }"
                                         "#appBar QToolButton:hover { background: rgba(255, 255, 255, 30); }"
                                         "#appBar QToolButton:disabled { color: rgba(255, 255, 255, 120); }")
                              .arg(ColorManager::primary.name()));
    auto* bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(int(AppWidth::s10), int(AppHeight::s8), int(AppWidth::s16), int(AppHeight::s8));
    m_back = new QToolButton(appBar);
    m_back->setIcon(PrimaryIcon::icon(QStringLiteral("assets/icons/arrow_back.svg"), Qt::white));
    m_back->setIconSize({24, 24});
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setToolTip(QStringLiteral("رجوع"));
    // The button shows an icon without text, so screen readers get their name for it from here.
    m_back->setAccessibleName(m_back->toolTip());
    auto* title = new QLabel(QStringLiteral("إعدادات الطابعة"), appBar);
    title->setFont(getSemiBoldStyle(20, Qt::white).font);
    title->setStyleSheet(QStringLiteral("color: white;"));
    m_preview = new QToolButton(appBar);
    m_preview->setText(QStringLiteral("معاينة الإيصال"));
    m_preview->setIcon(PrimaryIcon::icon(QStringLiteral("assets/icons/receipt.svg"), Qt::white));
    m_preview->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_preview->setFont(getMediumStyle(14, Qt::white).font);
    m_preview->setCursor(Qt::PointingHandCursor);
    bar->addWidget(m_back);
    bar->addWidget(title);
    bar->addStretch();
    bar->addWidget(m_preview);

    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->setIconSize({22, 22});
    m_tabs->setFont(getMediumStyle(15).font);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 12px 36px; color: %1; border: none;"
                                         " border-bottom: 3px solid transparent; }"
                                         "QTabBar::tab:selected { color: %2; border-bottom-color: %2; }")
                              .arg(ColorManager::grey.name(), ColorManager::primary.name()));
    // The wireless tab is built first, and buildActions() appends to the button lists as it runs.
    // This order is what puts the wireless buttons at index 0 and the USB ones at index 1 in
    // saveButtons() and resetButtons().
    m_tabs->addTab(buildWirelessTab(), PrimaryIcon::icon(wirelessIcon, ColorManager::primary),
                   QStringLiteral("لاسلكي"));
    m_tabs->addTab(buildUsbTab(), PrimaryIcon::icon(usbIcon, ColorManager::primary), QStringLiteral("USB"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar);
    layout->addWidget(m_tabs, 1);

    connect(m_back, &QToolButton::clicked, this, &PrinterSettingsView::leaveScreen);
    connect(m_preview, &QToolButton::clicked, this, [this] { startDetached(showReceiptPreview()); });

    // Connected before loadConfig(), so that a change it announces is drawn. The explicit render()
    // after it fills the widgets even if nothing was announced. Detection starts last, when the
    // screen already shows the stored settings, and its results come in through later state
    // changes.
    connect(m_cubit.get(), &StateHolderBase::stateChanged, this, &PrinterSettingsView::render);
    m_cubit->loadConfig();
    render();
    startDetached(m_cubit->detectPrinters());
}

PrinterSettingsView::~PrinterSettingsView()
{
    // After leaveScreen() this is the second close() on the same cubit, so close() has to accept
    // being called again.
    m_cubit->close();
}

QWidget* PrinterSettingsView::buildWirelessTab()
{
    const TabPage tab = tabPage(QStringLiteral("إعدادات الطابعة اللاسلكية"),
                                QStringLiteral("أدخل عنوان IP ومنفذ الطابعة الحرارية للطباعة عبر الشبكة"));
    QWidget* page = tab.page;
    QVBoxLayout* column = tab.column;

    m_wirelessSwitch = new SwitchTile(QStringLiteral("تفعيل الطباعة اللاسلكية"),
                                      QStringLiteral("عند الإيقاف يتم تخطي الطابعة اللاسلكية    "), page);
    column->addWidget(m_wirelessSwitch);
    column->addSpacing(int(AppHeight::s5));

    column->addWidget(fieldLabel(QStringLiteral("نوع الطباعة"), page));
    m_wirelessModeList = modeList({PrintMode::mainInvoice, PrintMode::productList, PrintMode::both}, page);
    column->addWidget(m_wirelessModeList);

    column->addWidget(fieldLabel(QStringLiteral("عنوان IP الطابعة"), page));
    m_ipField = textField(QStringLiteral("مثال: 192.168.1.100"), wirelessIcon, Qt::ImhPreferNumbers, page);
    column->addWidget(m_ipField);

    column->addWidget(fieldLabel(QStringLiteral("رقم المنفذ"), page));
    m_portField = textField(QStringLiteral("المنفذ الافتراضي: 9100"),
                            QStringLiteral("assets/icons/lan_port.svg"), Qt::ImhDigitsOnly, page);
    column->addWidget(m_portField);
    column->addWidget(note(QStringLiteral("معظم طابعات الإيصالات الحرارية تستخدم المنفذ 9100"), 12, page));
    column->addSpacing(int(AppHeight::s10));

    m_wirelessTest = new BusyButton(QStringLiteral("اختبار الاتصال اللاسلكي"), checkIcon,
                                    BusyButton::Look::outlined, page);
    column->addWidget(m_wirelessTest);
    column->addWidget(buildActions(page));
    column->addStretch();

    // toggled also fires when code changes the switch, not just on a click. render() therefore
    // blocks it while writing the state; otherwise drawing would call setWirelessEnabled() again.
    connect(m_wirelessSwitch->toggle(), &ToggleSwitch::toggled, this,
            [this](bool on) { startDetached(m_cubit->setWirelessEnabled(on)); });
    connect(m_wirelessModeList, &QComboBox::currentIndexChanged, this,
            [this] { m_cubit->setWirelessMode(PrintMode(m_wirelessModeList->currentData().toInt())); });
    // The text goes to the cubit at every keystroke, unparsed. The cubit's copy is thus the
    // current one, and render() can compare it with the field to tell whether the field needs
    // rewriting.
    connect(m_ipField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_cubit->setIpText(text); });
    connect(m_portField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_cubit->setPortText(text); });
    connect(m_wirelessTest, &QPushButton::clicked, this,
            [this] { startDetached(m_cubit->testWirelessConnection()); });
    return tab.scroll;
}

QWidget* PrinterSettingsView::buildUsbTab()
{
    const TabPage tab = tabPage(QStringLiteral("إعدادات طابعة USB"),
                                QStringLiteral("اختر اسم الطابعة من القائمة (يتم الكشف تلقائياً)"));
    QWidget* page = tab.page;
    QVBoxLayout* column = tab.column;

    m_usbSwitch =
        new SwitchTile(QStringLiteral("تفعيل الطباعة عبر USB"),
                       QStringLiteral("عند الإيقاف يتم تخطي طابعة USB والطباعة اللاسلكي فقط"), page);
    column->addWidget(m_usbSwitch);
    column->addSpacing(int(AppHeight::s5));

    column->addWidget(fieldLabel(QStringLiteral("نوع الطباعة"), page));
    // One mode fewer than the wireless list: productList is not offered for USB.
    m_usbModeList = modeList({PrintMode::mainInvoice, PrintMode::both}, page);
    column->addWidget(m_usbModeList);

    column->addWidget(fieldLabel(QStringLiteral("اسم الطابعة"), page));
    m_printerList = new QComboBox(page);
    m_printerList->setFont(getRegularStyle(14).font);
    column->addWidget(m_printerList);

    m_refresh = new BusyButton(QStringLiteral("تحديث قائمة الطابعات"),
                               QStringLiteral("assets/icons/refresh.svg"), BusyButton::Look::outlined, page);
    column->addWidget(m_refresh);
    m_usbTest =
        new BusyButton(QStringLiteral("اختبار اتصال USB"), checkIcon, BusyButton::Look::outlined, page);
    column->addWidget(m_usbTest);
    column->addWidget(buildActions(page));
    column->addStretch();

    connect(m_usbSwitch->toggle(), &ToggleSwitch::toggled, this,
            [this](bool on) { startDetached(m_cubit->setUsbEnabled(on)); });
    connect(m_usbModeList, &QComboBox::currentIndexChanged, this,
            [this] { m_cubit->setUsbMode(PrintMode(m_usbModeList->currentData().toInt())); });
    // The index is -1 when nothing is selected; without the check an empty name would be passed on
    // as the chosen printer. The name comes from the item data, since the visible text carries
    // direction marks.
    connect(m_printerList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_cubit->selectUsbPrinter(m_printerList->itemData(index).toString());
    });
    connect(m_refresh, &QPushButton::clicked, this, [this] { startDetached(m_cubit->detectPrinters()); });
    connect(m_usbTest, &QPushButton::clicked, this, [this] { startDetached(m_cubit->testUsbConnection()); });
    return tab.scroll;
}

// Makes the save and reset buttons for one tab and is called once per tab. Both pairs act on the
// same cubit, so a button does the same whichever tab it is pressed on. The lists let render()
// show the saving state on both save buttons together.
QWidget* PrinterSettingsView::buildActions(QWidget* page)
{
    auto* actions = new QWidget(page);
    auto* column = new QVBoxLayout(actions);
    column->setContentsMargins(0, int(AppHeight::s10), 0, 0);
    column->setSpacing(int(AppHeight::s10));
    auto* save = new BusyButton(QStringLiteral("حفظ الإعدادات"), QStringLiteral("assets/icons/printer.svg"),
                                BusyButton::Look::filled, actions);
    auto* reset =
        new BusyButton(QStringLiteral("إعادة تعيين جميع الإعدادات"),
                       QStringLiteral("assets/icons/refresh.svg"), BusyButton::Look::destructive, actions);
    column->addWidget(save);
    column->addWidget(reset);
    m_saveButtons.append(save);
    m_resetButtons.append(reset);
    connect(save, &QPushButton::clicked, this, [this] { startDetached(m_cubit->saveConfig()); });
    connect(reset, &QPushButton::clicked, this, &PrinterSettingsView::askToReset);
    return actions;
}

// Runs at each state change and rewrites the widgets from the state, then deals with a pending
// notice. It can be entered again from inside itself, when clearNotice() below announces a change.
void PrinterSettingsView::render()
{
    const PrinterSettingsState& state = m_cubit->state();
    {
        // The blockers last until the end of this inner block. They keep setChecked(),
        // setCurrentIndex(), setText() and clear() from reaching the handlers that would write the
        // values back to the cubit. A new input widget that render() fills needs its own blocker
        // here.
        const QSignalBlocker wirelessSwitch(m_wirelessSwitch->toggle());
        const QSignalBlocker usbSwitch(m_usbSwitch->toggle());
        const QSignalBlocker wirelessMode(m_wirelessModeList);
        const QSignalBlocker usbMode(m_usbModeList);
        const QSignalBlocker printers(m_printerList);
        const QSignalBlocker ip(m_ipField);
        const QSignalBlocker port(m_portField);
        m_wirelessSwitch->toggle()->setChecked(state.wirelessEnabled);
        m_usbSwitch->toggle()->setChecked(state.usbEnabled);
        showMode(m_wirelessModeList, state.wirelessMode);
        showMode(m_usbModeList, state.usbMode);
        // Set only when it differs, so that typing keeps its cursor.
        if (m_ipField->text() != state.ipText)
            m_ipField->setText(state.ipText);
        if (m_portField->text() != state.portText)
            m_portField->setText(state.portText);

        // The list is rebuilt on each render, which loses the selection, so the index is set after
        // the items. With printers A and B detected, a selected B gives index 1. A selected C that
        // is not detected gives -1 from indexOf(), as does no selection, and the placeholder is
        // shown.
        m_printerList->clear();
        for (const QString& name : state.detectedPrinters)
            m_printerList->addItem(leftToRight(name), name);
        m_printerList->setPlaceholderText(state.detectedPrinters.isEmpty() ? noPrintersHint
                                                                           : choosePrinterHint);
        m_printerList->setCurrentIndex(
            state.selectedUsbPrinter ? int(state.detectedPrinters.indexOf(*state.selectedUsbPrinter)) : -1);

        m_wirelessTest->setBusy(state.testingWireless, testingText);
        m_usbTest->setBusy(state.testingUsb, testingText);
        // No busy text is passed, so the save buttons keep their label while they spin.
        for (BusyButton* save : m_saveButtons)
            save->setBusy(state.saving);
        // Disabled while a preview is being rendered, so a second click cannot start another.
        m_preview->setEnabled(!state.previewing);
    }

    // The notice and the saved flag are copied first, because clearNotice() may change what state
    // refers to. Clearing comes before showing, so a nested render() finds no notice and the
    // message appears once. The screen is left only when saved comes together with a notice, and
    // leaving is the last step because it hands control to the navigation.
    if (const std::optional<PrinterSettingsNotice> notice = state.notice) {
        const bool saved = state.saved;
        m_cubit->clearNotice();
        showMessage(notice->text, notice->failure);
        if (saved)
            leaveScreen();
    }
}

void PrinterSettingsView::askToReset()
{
    QDialog* dialog = resetConfirmation(this);
    // open() returns at once, so the answer arrives here later. By then the screen may have been
    // left, in which case even a yes is ignored. Using this as the context drops the connection if
    // the view is destroyed first.
    connect(dialog, &QDialog::finished, this, [this](int answer) {
        if (answer == QDialog::Accepted && !m_left)
            startDetached(m_cubit->resetAllConfig());
    });
    dialog->open();
}

QCoro::Task<> PrinterSettingsView::showReceiptPreview()
{
    // The view can be destroyed while the coroutine waits for the pages. The guarded pointer, held
    // in the coroutine itself, then turns null. It must be tested before m_left, which is a member
    // of the view, and nothing of the view may be used between co_await and that test. If no
    // sections came back, no dialog opens.
    QPointer<PrinterSettingsView> self(this);
    auto rendering = m_cubit->renderPreview();
    const auto sections = co_await std::move(rendering);
    if (!self || self->m_left || !sections)
        co_return;
    auto* dialog = new ReceiptPreviewDialog(*sections, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void PrinterSettingsView::showMessage(const QString& message, bool failure)
{
    showToast(failure ? Toast::error : Toast::success, this, message);
}

// Can be reached from the back button and from render() after a save, so m_left lets the first
// call through and makes later ones do nothing; without it two screens could be popped. The flag
// is never reset. The cubit is closed before navigating. If pop() reports false, the home route
// replaces this screen, so the cashier is not left on a closed form.
void PrinterSettingsView::leaveScreen()
{
    if (m_left)
        return;
    m_left = true;
    m_cubit->close();
    if (!m_navigation.pop())
        m_navigation.replace(Routes::homeRoute);
}
