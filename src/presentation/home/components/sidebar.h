#pragma once

#include "presentation/login/view/logout_flow.h"

#include <QWidget>

#include <memory>

class AppNavigation;
class AppPrefs;
class QLabel;
class QPushButton;

// The sales screen's navigation column: the shop card, the four entries and
// the logout button.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    Sidebar(std::shared_ptr<AppPrefs> prefs, std::shared_ptr<LogoutUsecase> logout, AppNavigation& navigation,
            QWidget* parent = nullptr);

    QLabel* shopName() const { return m_shopName; }
    QLabel* userName() const { return m_userName; }
    QLabel* userType() const { return m_userType; }
    QWidget* phoneLine() const { return m_phoneLine; }
    QLabel* phone() const { return m_phone; }
    QList<QPushButton*> entries() const { return m_entries; }
    QPushButton* logoutButton() const { return m_logout; }

    // What an entry does: the focus is dropped, the screen pushed on top.
    void open(const QString& route);

protected:
    // The stored session may change while the screen lives underneath another.
    void showEvent(QShowEvent* event) override;

private:
    void readShopCard();

    std::shared_ptr<AppPrefs> m_prefs;
    std::shared_ptr<LogoutUsecase> m_logoutUsecase;
    AppNavigation& m_navigation;
    QLabel* m_shopName;
    QLabel* m_userName;
    QLabel* m_userType;
    QWidget* m_phoneLine;
    QLabel* m_phone;
    QList<QPushButton*> m_entries;
    QPushButton* m_logout;
};
