#pragma once

#include "app/secret_store.h"
#include "data/print/print_mode.h"
#include "data/print/printer_config.h"
#include "domain/models/pos_user.h"
#include "domain/models/tenant.h"
#include "domain/models/vat_option.h"

#include <QList>
#include <QSettings>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The shop record from its "TENANTINFO" JSON text; nothing when the text is not
// that object with every member of the right type. Also read by tarvendo-receipt.
std::optional<Tenant> decodeTenantInfo(const QString& text);

// The VAT options from their "VAT_OPTIONS" JSON text; nothing when the text is
// not an array of options with every member of the right type.
std::optional<QList<VatOption>> decodeVatOptions(const QString& text);

// The only code that touches the settings store: session, shop, VAT options
// and printer settings. Reads are synchronous; writes complete with the
// store's success flag.
//
// The session token is a secret and never goes to the settings file: it lives
// in the SecretStore and is cached here, loaded once by open(), so that
// getUserToken() stays synchronous.
class AppPrefs : public std::enable_shared_from_this<AppPrefs>
{
public:
    static QCoro::Task<std::shared_ptr<AppPrefs>> open(std::shared_ptr<QSettings> settings,
                                                       std::shared_ptr<SecretStore> secrets);

    // The secret store's key for the token of a settings file: one token per
    // profile.
    static QString tokenKey(const QSettings& settings);

    // Session
    QString getUserToken() const;
    QCoro::Task<bool> saveUserToken(QString token);
    qint64 getUserId() const;
    QCoro::Task<bool> saveUserId(qint64 id);
    QString getUserName() const;
    QCoro::Task<bool> saveUserName(QString name);
    QString getUserType() const;
    QCoro::Task<bool> saveUserType(QString type);
    QCoro::Task<bool> saveUserInfo(PosUser user);
    QCoro::Task<bool> clearUserInfo();

    // Tenant
    QCoro::Task<bool> saveTenantId(qint64 id);
    QCoro::Task<bool> saveTenantName(QString name);
    QCoro::Task<bool> saveTenantInfo(Tenant tenant);
    QString getTenantName() const;
    QCoro::Task<bool> saveFullTenantInfo(Tenant tenant);
    std::optional<Tenant> getFullTenant() const;
    QCoro::Task<bool> clearTenantInfo();

    // VAT options
    QCoro::Task<bool> saveVatOptions(QList<VatOption> options);
    QList<VatOption> getVatOptions() const;
    // True when "VAT_OPTIONS" holds text that does not read as a list: the
    // empty list getVatOptions() gives then must not be sold with.
    bool hasUnreadableVatOptions() const;

    // Printers
    QCoro::Task<bool> savePrinterConfig(PrinterConfig config);
    std::optional<PrinterConfig> getPrinterConfig() const;
    QCoro::Task<bool> clearPrinterConfig();
    QCoro::Task<bool> saveUsbPrinterConfig(PrinterConfig config);
    std::optional<PrinterConfig> getUsbPrinterConfig() const;
    QCoro::Task<bool> clearUsbPrinterConfig();
    MultiPrinterConfig getMultiPrinterConfig() const;
    bool isWirelessPrintingEnabled() const;
    // The cashier's choice; it also ends a switch-off by printing (below).
    QCoro::Task<bool> saveWirelessPrintingEnabled(bool enabled);
    // Printing switched the network printer off because it could not be reached;
    // stays so until the cashier sets the switch again.
    QCoro::Task<bool> switchOffUnreachableWireless();
    bool isWirelessSwitchedOffUnreachable() const;
    bool isUsbPrintingEnabled() const;
    QCoro::Task<bool> saveUsbPrintingEnabled(bool enabled);
    PrintMode getWirelessPrintMode() const;
    QCoro::Task<bool> saveWirelessPrintMode(PrintMode mode);
    PrintMode getUsbPrintMode() const;
    QCoro::Task<bool> saveUsbPrintMode(PrintMode mode);
    QCoro::Task<void> resetAllPrinterSettings();

    AppPrefs(std::shared_ptr<QSettings> settings, std::shared_ptr<SecretStore> secrets, QString token);

private:
    // One write or removal, persisted at once; false when the store failed.
    bool store(const QString& key, const QVariant& value);
    bool erase(const QString& key);
    // A text value, "" when absent or longer than its key allows.
    QString readText(const QString& key) const;
    PrintMode readPrintMode(const QString& key) const;

    std::shared_ptr<QSettings> m_settings;
    std::shared_ptr<SecretStore> m_secrets;
    QString m_tokenKey;
    QString m_token;
};
