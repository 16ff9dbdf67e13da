#pragma once

#include <QFrame>
#include <QWidget>

#include <memory>

class AppNavigation;
class LoadingOverlay;
class LoginCubit;
class PrimaryElevatedButton;
class PrimaryTextFF;
class QBoxLayout;
class QLabel;
class QScrollArea;

// The login screen: brand panel and form card side by side on a wide window,
// one column on a narrow one.
class LoginView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMobileBelow = 768;

    LoginView(std::unique_ptr<LoginCubit> cubit, AppNavigation& navigation, QWidget* parent = nullptr);
    ~LoginView() override;

    PrimaryTextFF* emailField() const { return m_email; }
    PrimaryTextFF* passwordField() const { return m_password; }
    PrimaryElevatedButton* loginButton() const { return m_button; }
    LoadingOverlay* overlay() const { return m_overlay; }
    QWidget* brandPanel() const { return m_brandPanel; }
    QWidget* mobileHeader() const { return m_mobileHeader; }
    QWidget* formCard() const { return m_card; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void submit();
    void onState();
    void relayout();

    std::unique_ptr<LoginCubit> m_cubit;
    AppNavigation& m_navigation;
    QWidget* m_brandPanel;
    QLabel* m_brandLogo;
    QLabel* m_brandPicture;
    QWidget* m_mobileHeader;
    QScrollArea* m_formArea;
    QFrame* m_card;
    PrimaryTextFF* m_email;
    PrimaryTextFF* m_password;
    PrimaryElevatedButton* m_button;
    LoadingOverlay* m_overlay;
};
