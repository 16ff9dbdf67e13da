#include "app/app_prefs.h"

#include "app/json_text.h"

#include <QDebug>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace
{
namespace Key
{
const QString token = QStringLiteral("TOKEN");
const QString userId = QStringLiteral("USERID");
const QString userName = QStringLiteral("USEREName");
const QString userType = QStringLiteral("USERTYPE");
const QString selector = QStringLiteral("SELECTOR");
const QString userPhoto = QStringLiteral("USERPHOTO");
const QString tenantId = QStringLiteral("TENANTID");
const QString tenantName = QStringLiteral("TENANTNAME");
const QString tenantInfo = QStringLiteral("TENANTINFO");
const QString vatOptions = QStringLiteral("VAT_OPTIONS");
const QString printerIp = QStringLiteral("PRINTER_IP");
const QString printerPort = QStringLiteral("PRINTER_PORT");
const QString usbPrinterName = QStringLiteral("USB_PRINTER_NAME");
const QString wirelessEnabled = QStringLiteral("WIRELESS_PRINTING_ENABLED");
const QString wirelessSwitchedOff = QStringLiteral("WIRELESS_SWITCHED_OFF_UNREACHABLE");
const QString usbEnabled = QStringLiteral("USB_PRINTING_ENABLED");
const QString wirelessMode = QStringLiteral("WIRELESS_PRINT_MODE");
const QString usbMode = QStringLiteral("USB_PRINT_MODE");
} // namespace Key

constexpr int defaultPrinterPort = 9100;

// The longest text each key may hold. The settings file is input from outside
// the program: a longer value is damage and reads as absent.
qsizetype longestText(const QString& key)
{
    static const QHash<QString, qsizetype> limits{
        {Key::userName, 1024},        {Key::userType, 1024},        {Key::tenantName, 1024},
        {Key::tenantInfo, 64 * 1024}, {Key::vatOptions, 64 * 1024}, {Key::printerIp, 253},
        {Key::usbPrinterName, 256},   {Key::wirelessMode, 32},      {Key::usbMode, 32},
    };
    return limits.value(key, 0);
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

std::optional<int> intMember(const QVariantMap& object, const QString& name)
{
    const QVariant value = object.value(name);
    if (!isJsonInteger(value))
        return std::nullopt;
    const qint64 n = value.toLongLong();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

} // namespace

std::optional<Tenant> decodeTenantInfo(const QString& text)
{
    const auto json = parseJsonText(text.toUtf8());
    if (!json || json->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap o = json->toMap();
    const auto id = intMember(o, QStringLiteral("id"));
    const QVariant logo = o.value(QStringLiteral("logo"));
    const QVariant setupCompleted = o.value(QStringLiteral("setupCompleted"));
    if (!id || !(isText(logo) || isJsonNull(logo)) || setupCompleted.typeId() != QMetaType::Bool)
        return std::nullopt;
    Tenant tenant;
    tenant.id = *id;
    tenant.logo = isText(logo) ? std::optional(logo.toString()) : std::nullopt;
    tenant.setupCompleted = setupCompleted.toBool();
    const std::pair<const char*, QString*> texts[] = {
        {"name", &tenant.name},       {"phone", &tenant.phone},         {"email", &tenant.email},
        {"address", &tenant.address}, {"taxNumber", &tenant.taxNumber}, {"vatNumber", &tenant.vatNumber},
        {"status", &tenant.status},
    };
    for (const auto& [name, field] : texts) {
        const QVariant value = o.value(QLatin1StringView(name));
        if (!isText(value))
            return std::nullopt;
        *field = value.toString();
    }
    return tenant;
}

std::optional<QList<VatOption>> decodeVatOptions(const QString& text)
{
    const auto json = parseJsonText(text.toUtf8());
    if (!json || json->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<VatOption> options;
    for (const QVariant& entry : json->toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap o = entry.toMap();
        const auto id = intMember(o, QStringLiteral("id"));
        const QVariant title = o.value(QStringLiteral("title"));
        const QVariant percentage = o.value(QStringLiteral("percentage"));
        const QVariant selected = o.value(QStringLiteral("isSelected"));
        const bool selectedIsBool = selected.typeId() == QMetaType::Bool;
        if (!id || !isText(title) || !isJsonNumber(percentage) ||
            !(selectedIsBool || isJsonNull(selected) || !selected.isValid()))
            return std::nullopt;
        options.append(
            VatOption{*id, title.toString(), percentage.toDouble(), selectedIsBool && selected.toBool()});
    }
    return options;
}

namespace
{
QString vatOptionsText(const QList<VatOption>& options)
{
    QStringList entries;
    for (const VatOption& o : options)
        entries.append(QStringLiteral("id=%1,title=%2,pct=%3,sel=%4")
                           .arg(QString::number(o.id), o.title, QString::fromLatin1(doubleText(o.percentage)),
                                o.isSelected ? QStringLiteral("true") : QStringLiteral("false")));
    return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}
} // namespace

AppPrefs::AppPrefs(std::shared_ptr<QSettings> settings, std::shared_ptr<SecretStore> secrets, QString token)
    : m_settings(std::move(settings)), m_secrets(std::move(secrets)), m_tokenKey(tokenKey(*m_settings)),
      m_token(std::move(token))
{
    // Every write rewrites the whole file: an oversized value would make each
    // of them slow, so it goes now (it reads as absent anyway).
    for (const QString& key :
         {Key::userName, Key::userType, Key::tenantName, Key::tenantInfo, Key::vatOptions, Key::printerIp,
          Key::usbPrinterName, Key::wirelessMode, Key::usbMode}) {
        if (m_settings->value(key).toString().size() > longestText(key))
            erase(key);
    }
}

QCoro::Task<std::shared_ptr<AppPrefs>> AppPrefs::open(std::shared_ptr<QSettings> settings,
                                                      std::shared_ptr<SecretStore> secrets)
{
    const auto token = co_await secrets->read(tokenKey(*settings));
    // An unreadable store behaves like a logged-out session.
    co_return std::make_shared<AppPrefs>(std::move(settings), std::move(secrets), token.value_or(QString()));
}

QString AppPrefs::tokenKey(const QSettings& settings)
{
    return Key::token + QLatin1Char('@') + settings.fileName();
}

bool AppPrefs::store(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString AppPrefs::readText(const QString& key) const
{
    QString value = m_settings->value(key).toString();
    return value.size() > longestText(key) ? QString() : value;
}

bool AppPrefs::erase(const QString& key)
{
    m_settings->remove(key);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

// ---- Session

QString AppPrefs::getUserToken() const
{
    return m_token;
}

QCoro::Task<bool> AppPrefs::saveUserToken(QString token)
{
    auto self = shared_from_this();
    // The cache changes at once: the session works for this run even if the
    // credential store refuses the write.
    m_token = token;
    const bool stored = co_await m_secrets->write(m_tokenKey, token);
    if (!stored)
        qWarning()
            << "[AppPrefs] the credential store refused the session token; it is kept for this run only";
    co_return stored;
}

qint64 AppPrefs::getUserId() const
{
    return m_settings->value(Key::userId, 0).toLongLong();
}

QCoro::Task<bool> AppPrefs::saveUserId(qint64 id)
{
    co_return store(Key::userId, id);
}

QString AppPrefs::getUserName() const
{
    return readText(Key::userName);
}

QCoro::Task<bool> AppPrefs::saveUserName(QString name)
{
    co_return store(Key::userName, name);
}

QString AppPrefs::getUserType() const
{
    return readText(Key::userType);
}

QCoro::Task<bool> AppPrefs::saveUserType(QString type)
{
    co_return store(Key::userType, type);
}

QCoro::Task<bool> AppPrefs::saveUserInfo(PosUser user)
{
    auto self = shared_from_this();
    co_await saveUserId(user.id);
    co_await saveUserName(user.firstName + QLatin1Char(' ') + user.lastName);
    co_return co_await saveUserType(user.role);
}

QCoro::Task<bool> AppPrefs::clearUserInfo()
{
    auto self = shared_from_this();
    m_token.clear();
    co_await m_secrets->remove(m_tokenKey);
    for (const QString& key : {Key::selector, Key::userType, Key::userName, Key::userId, Key::userPhoto})
        erase(key);
    co_return true;
}

// ---- Tenant

QCoro::Task<bool> AppPrefs::saveTenantId(qint64 id)
{
    co_return store(Key::tenantId, id);
}

QCoro::Task<bool> AppPrefs::saveTenantName(QString name)
{
    co_return store(Key::tenantName, name);
}

QCoro::Task<bool> AppPrefs::saveTenantInfo(Tenant tenant)
{
    auto self = shared_from_this();
    co_await saveTenantId(tenant.id);
    co_return co_await saveTenantName(tenant.name);
}

QString AppPrefs::getTenantName() const
{
    return readText(Key::tenantName);
}

QCoro::Task<bool> AppPrefs::saveFullTenantInfo(Tenant tenant)
{
    const QByteArray json = jsonObjectText({
        {QLatin1StringView("id"), qint64(tenant.id)},
        {QLatin1StringView("name"), tenant.name},
        {QLatin1StringView("logo"), tenant.logo ? QVariant(*tenant.logo) : QVariant::fromValue(nullptr)},
        {QLatin1StringView("phone"), tenant.phone},
        {QLatin1StringView("email"), tenant.email},
        {QLatin1StringView("address"), tenant.address},
        {QLatin1StringView("taxNumber"), tenant.taxNumber},
        {QLatin1StringView("vatNumber"), tenant.vatNumber},
        {QLatin1StringView("status"), tenant.status},
        {QLatin1StringView("setupCompleted"), tenant.setupCompleted},
    });
    co_return store(Key::tenantInfo, QString::fromUtf8(json));
}

std::optional<Tenant> AppPrefs::getFullTenant() const
{
    const QString text = readText(Key::tenantInfo);
    if (text.isEmpty())
        return std::nullopt;
    return decodeTenantInfo(text);
}

QCoro::Task<bool> AppPrefs::clearTenantInfo()
{
    erase(Key::tenantInfo);
    co_return true;
}

// ---- VAT options

QCoro::Task<bool> AppPrefs::saveVatOptions(QList<VatOption> options)
{
    QByteArrayList entries;
    for (const VatOption& o : options)
        entries.append(jsonObjectText({
            {QLatin1StringView("id"), qint64(o.id)},
            {QLatin1StringView("title"), o.title},
            {QLatin1StringView("percentage"), o.percentage},
            {QLatin1StringView("isSelected"), o.isSelected},
        }));
    co_return store(Key::vatOptions, QString::fromUtf8('[' + entries.join(',') + ']'));
}

QList<VatOption> AppPrefs::getVatOptions() const
{
    const QString text = readText(Key::vatOptions);
    if (text.isEmpty())
        return {};
    const auto options = decodeVatOptions(text);
    if (!options)
        return {};
    qDebug().noquote() << "[VAT] getVatOptions raw JSON: " + text;
    qDebug().noquote() << "[VAT] getVatOptions parsed: " + vatOptionsText(*options);
    return *options;
}

bool AppPrefs::hasUnreadableVatOptions() const
{
    const QString text = readText(Key::vatOptions);
    return !text.isEmpty() && !decodeVatOptions(text);
}

// ---- Printers

QCoro::Task<bool> AppPrefs::savePrinterConfig(PrinterConfig config)
{
    if (!config.ip || !config.port)
        co_return false;
    store(Key::printerIp, *config.ip);
    co_return store(Key::printerPort, *config.port);
}

std::optional<PrinterConfig> AppPrefs::getPrinterConfig() const
{
    // Anything but a usable address and port reads as no network printer.
    const QString ip = readText(Key::printerIp);
    if (!isPrinterAddress(ip))
        return std::nullopt;
    const QVariant stored = m_settings->value(Key::printerPort, defaultPrinterPort);
    bool isNumber = false;
    const qint64 port = stored.toLongLong(&isNumber);
    if (!isNumber || !isPortNumber(port))
        return std::nullopt;
    return PrinterConfig::wireless(ip, int(port));
}

QCoro::Task<bool> AppPrefs::clearPrinterConfig()
{
    erase(Key::printerIp);
    co_return erase(Key::printerPort);
}

QCoro::Task<bool> AppPrefs::saveUsbPrinterConfig(PrinterConfig config)
{
    co_return store(Key::usbPrinterName, config.usbPrinterName.value_or(QString()));
}

std::optional<PrinterConfig> AppPrefs::getUsbPrinterConfig() const
{
    const QString name = readText(Key::usbPrinterName);
    if (name.isEmpty())
        return std::nullopt;
    return PrinterConfig::usb(name);
}

QCoro::Task<bool> AppPrefs::clearUsbPrinterConfig()
{
    co_return erase(Key::usbPrinterName);
}

MultiPrinterConfig AppPrefs::getMultiPrinterConfig() const
{
    return {getPrinterConfig(), getUsbPrinterConfig()};
}

bool AppPrefs::isWirelessPrintingEnabled() const
{
    return m_settings->value(Key::wirelessEnabled, true).toBool();
}

QCoro::Task<bool> AppPrefs::saveWirelessPrintingEnabled(bool enabled)
{
    erase(Key::wirelessSwitchedOff);
    co_return store(Key::wirelessEnabled, enabled);
}

QCoro::Task<bool> AppPrefs::switchOffUnreachableWireless()
{
    const bool flagged = store(Key::wirelessSwitchedOff, true);
    co_return store(Key::wirelessEnabled, false) && flagged;
}

bool AppPrefs::isWirelessSwitchedOffUnreachable() const
{
    return !isWirelessPrintingEnabled() && m_settings->value(Key::wirelessSwitchedOff, false).toBool();
}

bool AppPrefs::isUsbPrintingEnabled() const
{
    return m_settings->value(Key::usbEnabled, true).toBool();
}

QCoro::Task<bool> AppPrefs::saveUsbPrintingEnabled(bool enabled)
{
    co_return store(Key::usbEnabled, enabled);
}

PrintMode AppPrefs::readPrintMode(const QString& key) const
{
    const QString name = readText(key);
    for (PrintMode mode : {PrintMode::mainInvoice, PrintMode::productList, PrintMode::both})
        if (printModeName(mode) == name)
            return mode;
    return PrintMode::mainInvoice;
}

PrintMode AppPrefs::getWirelessPrintMode() const
{
    return readPrintMode(Key::wirelessMode);
}

QCoro::Task<bool> AppPrefs::saveWirelessPrintMode(PrintMode mode)
{
    co_return store(Key::wirelessMode, printModeName(mode));
}

PrintMode AppPrefs::getUsbPrintMode() const
{
    // The spooler printer gets the main invoice or both, never the list alone.
    const PrintMode mode = readPrintMode(Key::usbMode);
    return mode == PrintMode::productList ? PrintMode::mainInvoice : mode;
}

QCoro::Task<bool> AppPrefs::saveUsbPrintMode(PrintMode mode)
{
    co_return store(Key::usbMode, printModeName(mode));
}

QCoro::Task<void> AppPrefs::resetAllPrinterSettings()
{
    auto self = shared_from_this();
    co_await clearPrinterConfig();
    co_await clearUsbPrinterConfig();
    for (const QString& key :
         {Key::wirelessEnabled, Key::wirelessSwitchedOff, Key::usbEnabled, Key::wirelessMode, Key::usbMode})
        erase(key);
}
