#include "presentation/home/components/add_customer_dialog.h"

#include "app/text_extensions.h"
#include "presentation/base/primary_icon.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/common/start_detached.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace
{
QLabel* fieldMessage(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(getRegularStyle(12, ColorManager::error).font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ColorManager::error.name()));
    label->setWordWrap(true);
    label->hide();
    return label;
}

QLineEdit* field(const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(hint);
    edit->setMinimumHeight(44);
    edit->setFont(getRegularStyle(14, ColorManager::black).font);
    return edit;
}

void showMessage(QLabel* label, const std::optional<QString>& message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

std::optional<QString> nameError(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("يرجى إدخال اسم العميل");
    return std::nullopt;
}

std::optional<QString> phoneError(const QString& phone)
{
    const QString trimmed = phone.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("يرجى إدخال رقم الهاتف");
    if (!isValidPhone(trimmed))
        return QStringLiteral("يرجى إدخال رقم هاتف صحيح (05XXXXXXXXX)");
    return std::nullopt;
}
} // namespace

AddCustomerDialog::AddCustomerDialog(ClientsCubit& cubit, QWidget* parent)
    : QDialog(parent), m_cubit(cubit), m_name(field(QStringLiteral("أدخل اسم العميل"), this)),
      m_phone(field(QStringLiteral("أدخل رقم الهاتف (05XXXXXXXXX)"), this)),
      m_nameMessage(fieldMessage(this)), m_phoneMessage(fieldMessage(this)), m_failure(fieldMessage(this)),
      m_add(new QPushButton(QStringLiteral("إضافة"), this)), m_addProgress(new QProgressBar(m_add)),
      m_cancel(new QPushButton(QStringLiteral("إلغاء"), this)), m_close(new QToolButton(this))
{
    setModal(true);
    setWindowTitle(QStringLiteral("اضافة عميل"));
    setMinimumWidth(420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("اضافة عميل"), this);
    title->setFont(getBoldStyle(18, ColorManager::black).font);
    titleRow->addWidget(title, 1);
    m_close->setIcon(PrimaryIcon::icon(QStringLiteral("assets/icons/close.svg"), ColorManager::grey, 20));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAccessibleName(QStringLiteral("إغلاق"));
    titleRow->addWidget(m_close);
    layout->addLayout(titleRow);
    layout->addSpacing(8);

    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    layout->addWidget(m_name);
    layout->addWidget(m_nameMessage);
    layout->addWidget(m_phone);
    layout->addWidget(m_phoneMessage);
    layout->addWidget(m_failure);
    layout->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    for (QPushButton* button : {m_add, m_cancel}) {
        button->setMinimumHeight(44);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        buttons->addWidget(button, 1);
    }
    m_add->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; }"
                                        "QPushButton:disabled { background: %2; }")
                             .arg(ColorManager::primary.name(), ColorManager::grey.name()));
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; }")
                                .arg(ColorManager::grey.name()));
    // A small busy bar takes the label's place while the creation runs.
    m_addProgress->setRange(0, 0);
    m_addProgress->setTextVisible(false);
    m_addProgress->setFixedSize(48, 6);
    m_addProgress->hide();
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &AddCustomerDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    connect(&m_cubit, &StateHolderBase::stateChanged, this, &AddCustomerDialog::onState);
    render();
}

bool AddCustomerDialog::isAddProgressShown() const
{
    return !m_addProgress->isHidden();
}

void AddCustomerDialog::submit()
{
    const auto nameProblem = nameError(m_name->text());
    const auto phoneProblem = phoneError(m_phone->text());
    showMessage(m_nameMessage, nameProblem);
    showMessage(m_phoneMessage, phoneProblem);
    if (nameProblem || phoneProblem)
        return;
    startDetached(m_cubit.addClient(m_name->text().trimmed(), m_phone->text().trimmed()));
}

void AddCustomerDialog::render()
{
    const auto* loaded = std::get_if<ClientsLoaded>(&m_cubit.state());
    const bool adding = loaded && loaded->isAdding;
    m_add->setEnabled(!adding);
    m_add->setText(adding ? QString() : QStringLiteral("إضافة"));
    m_addProgress->setVisible(adding);
    if (adding)
        m_addProgress->move((m_add->width() - m_addProgress->width()) / 2,
                            (m_add->height() - m_addProgress->height()) / 2);
    m_cancel->setEnabled(!adding);
    // The last failure stays until the next creation result replaces it.
    if (loaded)
        showMessage(m_failure, loaded->errorMessage);
}

void AddCustomerDialog::onState()
{
    render();
    // Only states arriving while open count: the one the dialog opened on
    // (a list already loaded) must not close it.
    const auto* loaded = std::get_if<ClientsLoaded>(&m_cubit.state());
    if (loaded && !loaded->isAdding && !loaded->errorMessage)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                reject();
        });
}
