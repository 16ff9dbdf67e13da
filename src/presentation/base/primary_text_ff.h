#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

// The text field of the forms: a filled pill-shaped field with its message
// under it. The message comes from the validator and appears as soon as the
// user has changed the field, updated on every change.
class PrimaryTextFF : public QWidget
{
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString&)>;

    struct Settings {
        QString hint;
        std::optional<QString> label; // the hint when absent
        Validator validator;
        bool isPassword = false;
    };

    explicit PrimaryTextFF(Settings settings, QWidget* parent = nullptr);
    ~PrimaryTextFF() override;

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }

    // Runs the validator now, as a form's submit does; true when it passes.
    bool validate();
    std::optional<QString> errorText() const { return m_error; }

    bool isTextHidden() const;
    QToolButton* visibilityToggle() const { return m_toggle; }
    QString visibilityIconPath() const;

Q_SIGNALS:
    void textChanged(const QString& text);
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showError(std::optional<QString> error);
    void updateFrame();
    void updateToggleIcon();

    Settings m_settings;
    QLineEdit* m_edit;
    QLabel* m_message;
    QToolButton* m_toggle = nullptr;
    std::optional<QString> m_error;
};
