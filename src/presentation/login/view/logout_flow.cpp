#include "presentation/login/view/logout_flow.h"

#include "app/app_prefs.h"
#include "presentation/base/app_navigation.h"
#include "presentation/base/keyboard_focus.h"
#include "presentation/base/toast_notifier.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/routes_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "translation/translation_loader.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <QCoro/QCoroSignal>

namespace
{
QPushButton* textButton(const QString& text, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(getSemiBoldStyle(14, color).font);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px 14px; }"
                                         "QPushButton:hover { background: #F2F3F7; border-radius: 8px; }")
                              .arg(color.name()));
    return button;
}

QDialog* confirmationDialog(QWidget* parent)
{
    auto* dialog = new QDialog(parent->window());
    dialog->setObjectName(QStringLiteral("logoutDialog"));
    dialog->setModal(true);
    dialog->setWindowTitle(trKey(QStringLiteral("sidebar_logout_confirm_title")));
    dialog->setStyleSheet(
        QStringLiteral("#logoutDialog { background: white; border-radius: %1px; }").arg(int(AppRadius::s16)));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 12);
    auto* title = new QLabel(trKey(QStringLiteral("sidebar_logout_confirm_title")), dialog);
    title->setFont(getBoldStyle(18, Qt::black).font);
    auto* message = new QLabel(trKey(QStringLiteral("sidebar_logout_confirm_message")), dialog);
    message->setFont(getRegularStyle(14, ColorManager::grey).font);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(message);
    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = textButton(trKey(QStringLiteral("sidebar_cancel")), ColorManager::grey, dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* confirm = textButton(trKey(QStringLiteral("sidebar_confirm")), ColorManager::error, dialog);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}
} // namespace

QCoro::Task<> runLogoutFlow(QWidget* context, std::shared_ptr<LogoutUsecase> logout,
                            std::shared_ptr<AppPrefs> prefs, AppNavigation& navigation)
{
    QPointer<QWidget> screen(context);
    QPointer<AppNavigation> nav(&navigation);
    // Deleted only after its answer is read: deleting it on close would end the
    // wait for that answer.
    QPointer<QDialog> dialog = confirmationDialog(context);
    dialog->open();
    // Any way of closing it other than "confirm" counts as no.
    auto answered = qCoro(dialog.data(), &QDialog::finished);
    const int answer = co_await answered;
    if (dialog)
        dialog->deleteLater();
    if (answer != QDialog::Accepted || !screen)
        co_return;

    // Started in a statement of its own: README, "Coroutine rules".
    auto request = logout->execute(PosLogoutInput{int(prefs->getUserId())});
    const Result<void> result = co_await std::move(request);
    if (!screen || !nav)
        co_return;
    if (result)
        showToast(Toast::success, screen, trKey(QStringLiteral("sidebar_logout")));
    else
        showToast(Toast::warning, screen, result.error().message);
    dropKeyboardFocus();
    nav->replace(Routes::loginRoute);
}
