#include "presentation/base/primary_text_ff.h"

#include "presentation/base/primary_icon.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QString kEye = QStringLiteral("assets/icons/eye.svg");
const QString kEyeSlash = QStringLiteral("assets/icons/eye_slash.svg");
} // namespace

PrimaryTextFF::PrimaryTextFF(Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)), m_edit(new QLineEdit(this)),
      m_message(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_edit->setPlaceholderText(m_settings.hint);
    m_edit->setAccessibleName(m_settings.label.value_or(m_settings.hint));
    m_edit->setMinimumHeight(int(AppHeight::s56));
    m_edit->setFont(getLightStyle(16, ColorManager::grey).font);
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit);

    if (m_settings.isPassword) {
        m_edit->setEchoMode(QLineEdit::Password);
        m_toggle = new QToolButton(m_edit);
        m_toggle->setAccessibleName(QStringLiteral("إظهار كلمة المرور أو إخفاؤها"));
        m_toggle->setCursor(Qt::PointingHandCursor);
        m_toggle->setAutoRaise(true);
        m_toggle->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        m_toggle->setFocusPolicy(Qt::NoFocus);
        connect(m_toggle, &QToolButton::clicked, this, [this] {
            m_edit->setEchoMode(isTextHidden() ? QLineEdit::Normal : QLineEdit::Password);
            updateToggleIcon();
        });
        updateToggleIcon();
    }

    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(ColorManager::error.name()));
    m_message->setFont(getRegularStyle(12, ColorManager::error).font);
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_message);

    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Checked from the first change on, as the cashier types.
        if (m_settings.validator)
            showError(m_settings.validator(text));
        Q_EMIT textChanged(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &PrimaryTextFF::submitted);
    updateFrame();
}

PrimaryTextFF::~PrimaryTextFF()
{
    // The field loses its focus while it is destroyed: no frame updates then.
    m_edit->removeEventFilter(this);
}

QString PrimaryTextFF::text() const
{
    return m_edit->text();
}

void PrimaryTextFF::setText(const QString& text)
{
    m_edit->setText(text);
}

bool PrimaryTextFF::validate()
{
    showError(m_settings.validator ? m_settings.validator(m_edit->text()) : std::nullopt);
    return !m_error;
}

bool PrimaryTextFF::isTextHidden() const
{
    return m_edit->echoMode() == QLineEdit::Password;
}

QString PrimaryTextFF::visibilityIconPath() const
{
    return isTextHidden() ? kEye : kEyeSlash;
}

void PrimaryTextFF::updateToggleIcon()
{
    m_toggle->setIcon(PrimaryIcon::icon(visibilityIconPath(), ColorManager::grey));
    m_toggle->setIconSize(QSize(int(AppSize::s24), int(AppSize::s24)));
    m_toggle->setToolTip(isTextHidden() ? QStringLiteral("إظهار") : QStringLiteral("إخفاء"));
}

void PrimaryTextFF::showError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_message->setText(m_error.value_or(QString()));
    m_message->setVisible(m_error.has_value());
    updateFrame();
}

void PrimaryTextFF::updateFrame()
{
    // Red outline only for a field in error that does not have the focus.
    const bool redOutline = m_error && !m_edit->hasFocus();
    const int end = m_toggle ? int(AppWidth::s16) + int(AppSize::s24) + 8 : int(AppWidth::s16);
    QColor fill = ColorManager::inputFill;
    m_edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: %3px;"
                       " padding: %4px %5px %4px %6px; color: black; }")
            .arg(fill.name(QColor::HexArgb), redOutline ? ColorManager::error.name() : "transparent")
            .arg(int(AppHeight::s56) / 2)
            .arg(int(AppHeight::s12))
            .arg(end)
            .arg(int(AppWidth::s16)));
}

bool PrimaryTextFF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            updateFrame();
        if (event->type() == QEvent::Resize && m_toggle) {
            const int size = int(AppSize::s24) + 8;
            const int x = layoutDirection() == Qt::RightToLeft
                              ? int(AppWidth::s16) / 2
                              : m_edit->width() - size - int(AppWidth::s16) / 2;
            m_toggle->setGeometry(x, (m_edit->height() - size) / 2, size, size);
        }
    }
    return QWidget::eventFilter(watched, event);
}
