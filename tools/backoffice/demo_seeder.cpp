#include "demo_seeder.h"

#include "backoffice_store.h"
#include "credentials.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

const QString DemoSeeder::kDemoEmail = QStringLiteral("cashier@alrayhan.example");
const QString DemoSeeder::kDemoPassword = QStringLiteral("rayhan-demo-2026");

namespace
{

struct ProductSeed {
    const char* name;
    double price;
    int stock;
    int category;
    int subCategory; // 0: none
    int brand;       // 0: none
};

// Category id * 100 + n are its sub-categories.
const ProductSeed kProducts[] = {
    {"مياه صافي 330 مل × 12", 9.50, 120, 1, 101, 4},
    {"مياه صافي 1.5 لتر", 2.00, 200, 1, 101, 4},
    {"مياه غازية الواحة 500 مل", 3.25, 80, 1, 101, 1},
    {"عصير برتقال طازج 1 لتر", 8.75, 45, 1, 102, 5},
    {"عصير مانجو 200 مل", 1.75, 150, 1, 102, 5},
    {"عصير تفاح 1 لتر", 7.95, 0, 1, 102, 5},
    {"Desert Fresh Cola 330ml", 2.50, 240, 1, 103, 6},
    {"Desert Fresh Lemon Soda 330ml", 2.50, 180, 1, 103, 6},
    {"مشروب طاقة 250 مل", 7.00, 60, 1, 103, 6},
    {"قهوة عربية مطحونة بالهيل 250 غ", 32.00, 35, 1, 104, 2},
    {"شاي أسود 100 كيس", 18.50, 70, 1, 104, 1},
    {"Green Tea 25 bags", 12.25, 40, 1, 104, 7},
    {"قهوة سريعة التحضير 200 غ", 29.90, 25, 1, 104, 1},
    {"حليب طازج كامل الدسم 1 لتر", 6.00, 90, 2, 201, 3},
    {"حليب قليل الدسم 2 لتر", 11.00, 50, 2, 201, 3},
    {"حليب طويل الأجل 200 مل × 6", 12.75, 0, 2, 201, 3},
    {"لبن ريف 1 لتر", 5.50, 75, 2, 202, 3},
    {"زبادي طبيعي 170 غ", 1.50, 300, 2, 202, 3},
    {"زبادي بالفراولة 100 غ × 4", 6.25, 40, 2, 202, 3},
    {"جبنة شيدر شرائح 200 غ", 10.95, 55, 2, 203, 3},
    {"جبنة فيتا 500 غ", 17.50, 20, 2, 203, 3},
    {"Labneh Spread 400g", 13.25, 30, 2, 203, 6},
    {"خبز عربي 6 أرغفة", 2.00, 100, 3, 301, 5},
    {"خبز توست أبيض", 5.25, 60, 3, 301, 5},
    {"خبز بر كامل", 6.50, 0, 3, 301, 5},
    {"كرواسون بالزبدة", 3.00, 48, 3, 302, 5},
    {"كعك بالسمسم", 4.75, 36, 3, 302, 5},
    {"Blueberry Muffin", 5.50, 24, 3, 302, 6},
    {"شيبس بالملح 170 غ", 7.25, 85, 4, 401, 7},
    {"شيبس بالفلفل الحار 80 غ", 3.50, 120, 4, 401, 7},
    {"Cheese Puffs 100g", 4.00, 65, 4, 401, 6},
    {"شوكولاتة بالحليب 100 غ", 6.75, 90, 4, 402, 2},
    {"شوكولاتة داكنة 70%", 9.95, 30, 4, 402, 7},
    {"معمول بالتمر × 12", 15.00, 40, 4, 402, 2},
    {"بسكويت الشاي 400 غ", 8.25, 70, 4, 403, 1},
    {"بسكويت محشو بالكريمة", 3.75, 0, 4, 403, 1},
    {"Digestive Biscuits 400g", 9.50, 45, 4, 403, 7},
    {"أرز بسمتي 5 كغ", 54.95, 40, 5, 501, 7},
    {"أرز مزة 10 كغ", 98.00, 15, 5, 501, 7},
    {"عدس أحمر 1 كغ", 8.50, 60, 5, 501, 1},
    {"زيت دوار الشمس 1.5 لتر", 16.95, 55, 5, 502, 4},
    {"زيت زيتون بكر ممتاز 500 مل", 27.50, 25, 5, 502, 5},
    {"فول مدمس 400 غ", 3.25, 140, 5, 503, 1},
    {"تونة قطع 160 غ", 6.95, 110, 5, 503, 2},
    {"معجون طماطم 135 غ", 1.25, 200, 5, 503, 5},
    {"Chickpeas 400g", 3.50, 0, 5, 503, 6},
    {"بهارات كبسة 100 غ", 7.50, 50, 5, 504, 1},
    {"هيل حب 50 غ", 19.00, 35, 5, 504, 1},
    {"كمون مطحون 100 غ", 5.75, 45, 5, 504, 1},
    {"ملح طعام 700 غ", 1.95, 150, 5, 504, 4},
    {"مسحوق غسيل 3 كغ", 34.95, 30, 6, 601, 8},
    {"منعم ملابس 3 لتر", 21.50, 25, 6, 601, 8},
    {"سائل جلي بالليمون 1 لتر", 9.25, 60, 6, 602, 8},
    {"Dishwasher Tablets × 40", 42.00, 0, 6, 602, 8},
    {"مناديل ورقية × 5", 14.50, 80, 6, 0, 8},
    {"شامبو للشعر الجاف 400 مل", 18.75, 40, 7, 701, 8},
    {"Anti-dandruff Shampoo 400ml", 21.00, 35, 7, 701, 6},
    {"صابون زيت الزيتون × 4", 11.50, 70, 7, 702, 5},
    {"معقم يدين 500 مل", 13.95, 20, 7, 702, 4},
    {"معجون أسنان 100 مل", 8.95, 65, 7, 0, 0},
    {"تمر سكري 1 كغ", 35.00, 50, 8, 0, 2},
    {"تمر عجوة 500 غ", 45.00, 30, 8, 0, 2},
    {"تمر خلاص 1 كغ", 28.00, 40, 8, 0, 2},
    {"Medjool Dates 1kg", 65.00, 0, 8, 0, 7},
    {"دبس تمر 400 غ", 12.00, 25, 8, 0, 2},
};

const char* const kClients[][2] = {
    {"أحمد الغامدي", "0551234501"},         {"محمد القحطاني", "0501234502"},
    {"عبدالله الشهري", "0541234503"},       {"فاطمة الزهراني", "0561234504"},
    {"نورة العتيبي", "0531234505"},         {"خالد الحربي", "0591234506"},
    {"سارة المالكي", "0551234507"},         {"يوسف الدوسري", "0501234508"},
    {"ريم السبيعي", "0541234509"},          {"عمر الشمري", "0561234510"},
    {"هند العنزي", "0531234511"},           {"سلطان المطيري", "0591234512"},
    {"لطيفة البقمي", "0551234513"},         {"فهد العمري", "0501234514"},
    {"منى الجهني", "0541234515"},           {"تركي السلمي", "0561234516"},
    {"Aisha Khan", "0531234517"},           {"John Peterson", "0591234518"},
    {"ماجد الرشيدي", "0551234519"},         {"دانة الخالدي", "0501234520"},
    {"مؤسسة النخبة للتجارة", "0126543210"}, {"شركة الأفق للمقاولات", "0114567890"},
};

bool run(BackofficeStore& store, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(store.database());
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return store.exec(query);
}

} // namespace

DemoSeeder::DemoSeeder(BackofficeStore& store) : m_store(store) {}

QString DemoSeeder::ean13(const QString& body)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += body[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return body + QString::number((10 - sum % 10) % 10);
}

bool DemoSeeder::seedShop()
{
    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        return false;
    bool ok = run(
        m_store,
        QStringLiteral("INSERT INTO tenant (id, name, phone, email, address, tax_number, vat_number, "
                       "cr_number, status, setup_completed) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 'active', 1)"),
        {QStringLiteral("أسواق الريحان"), QStringLiteral("+966126142200"),
         QStringLiteral("info@alrayhan.example"), QStringLiteral("شارع الأمير سلطان، حي الروضة، جدة 23434"),
         QStringLiteral("310123456700003"), QStringLiteral("310123456700003"), QStringLiteral("4030123456")});
    ok =
        ok &&
        run(m_store,
            QStringLiteral("INSERT INTO users (first_name, last_name, username, email, phone, role, role_id, "
                           "password_hash) VALUES (?, ?, 'cashier', ?, '0551112233', 'cashier', 3, ?)"),
            {QStringLiteral("سارة"), QStringLiteral("العتيبي"), kDemoEmail,
             Credentials::hashPassword(kDemoPassword)});
    // The standard rate first (id 1): a new sale starts at the first option listed.
    const QList<std::pair<QString, double>> vats = {{QStringLiteral("ضريبة القيمة المضافة 15%"), 15.0},
                                                    {QStringLiteral("معفى 0%"), 0.0},
                                                    {QStringLiteral("ضريبة مخفضة 5%"), 5.0}};
    for (const auto& [title, percentage] : vats)
        ok = ok && run(m_store, QStringLiteral("INSERT INTO vats (title, percentage) VALUES (?, ?)"),
                       {title, percentage});

    const QList<std::pair<QString, QStringList>> categories = {
        {QStringLiteral("مشروبات"),
         {QStringLiteral("مياه"), QStringLiteral("عصائر"), QStringLiteral("مشروبات غازية"),
          QStringLiteral("قهوة وشاي")}},
        {QStringLiteral("ألبان وأجبان"),
         {QStringLiteral("حليب"), QStringLiteral("لبن وزبادي"), QStringLiteral("أجبان")}},
        {QStringLiteral("مخبوزات"), {QStringLiteral("خبز"), QStringLiteral("معجنات وكعك")}},
        {QStringLiteral("وجبات خفيفة"),
         {QStringLiteral("شيبس"), QStringLiteral("شوكولاتة وحلويات"), QStringLiteral("بسكويت")}},
        {QStringLiteral("مواد غذائية"),
         {QStringLiteral("أرز وحبوب"), QStringLiteral("زيوت"), QStringLiteral("معلبات"),
          QStringLiteral("بهارات")}},
        {QStringLiteral("منظفات"), {QStringLiteral("غسيل الملابس"), QStringLiteral("غسيل الأطباق")}},
        {QStringLiteral("عناية شخصية"), {QStringLiteral("شامبو"), QStringLiteral("صابون")}},
        {QStringLiteral("تمور"), {}},
    };
    for (int c = 0; c < categories.size(); ++c) {
        const int id = c + 1;
        ok = ok && run(m_store, QStringLiteral("INSERT INTO categories (id, name) VALUES (?, ?)"),
                       {id, categories[c].first});
        for (int s = 0; s < categories[c].second.size(); ++s)
            ok = ok &&
                 run(m_store,
                     QStringLiteral("INSERT INTO sub_categories (id, category_id, name) VALUES (?, ?, ?)"),
                     {id * 100 + s + 1, id, categories[c].second[s]});
    }
    for (const QString& brand :
         {QStringLiteral("الواحة"), QStringLiteral("نخيل"), QStringLiteral("ريف"), QStringLiteral("صافي"),
          QStringLiteral("البستان"), QStringLiteral("Desert Fresh"), QStringLiteral("Golden Palm"),
          QStringLiteral("لمعة")})
        ok = ok && run(m_store, QStringLiteral("INSERT INTO brands (name) VALUES (?)"), {brand});
    const QList<std::pair<QString, QString>> methods = {
        {QStringLiteral("cash"), QStringLiteral("نقداً")},
        {QStringLiteral("card"), QStringLiteral("بطاقة مدى / ائتمانية")},
        {QStringLiteral("bank"), QStringLiteral("تحويل بنكي")}};
    for (const auto& [code, name] : methods)
        ok = ok && run(m_store, QStringLiteral("INSERT INTO payment_methods (code, name) VALUES (?, ?)"),
                       {code, name});
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return m_store.defaultClient().has_value();
}

bool DemoSeeder::seedDemoData()
{
    return seedProducts() && seedClients() && seedOrders();
}

bool DemoSeeder::seedProducts()
{
    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        return false;
    bool ok = true;
    int number = 0;
    for (const ProductSeed& seed : kProducts) {
        ++number;
        ok =
            ok &&
            run(m_store,
                QStringLiteral("INSERT INTO products (name, sku, price, stock, category_id, sub_category_id, "
                               "brand_id, vat_id, uom) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                {QString::fromUtf8(seed.name),
                 ean13(QStringLiteral("6281234%1").arg(number, 5, 10, QLatin1Char('0'))), seed.price,
                 seed.stock, seed.category, seed.subCategory ? QVariant(seed.subCategory) : QVariant(),
                 seed.brand ? QVariant(seed.brand) : QVariant(), QStringLiteral("حبة")});
    }
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

bool DemoSeeder::seedClients()
{
    for (const auto& client : kClients)
        if (!m_store.createClient(QString::fromUtf8(client[0]), QString::fromLatin1(client[1]), QString()))
            return false;
    // The two companies are registered for VAT.
    return run(m_store,
               QStringLiteral(
                   "UPDATE clients SET is_tax_liable = 1, vat_number = '300' || substr(phone, 3) || '00003' "
                   "WHERE name LIKE 'مؤسسة%' OR name LIKE 'شركة%'"),
               {});
}

bool DemoSeeder::seedOrders()
{
    QSqlQuery products(m_store.database());
    products.prepare(QStringLiteral("SELECT id, price FROM products WHERE stock >= 20 ORDER BY id"));
    QSqlQuery clients(m_store.database());
    clients.prepare(QStringLiteral("SELECT id FROM clients ORDER BY id"));
    if (!m_store.exec(products) || !m_store.exec(clients))
        return false;
    QList<std::pair<qint64, double>> stocked;
    while (products.next())
        stocked.append({products.value(0).toLongLong(), products.value(1).toDouble()});
    QList<qint64> clientIds;
    while (clients.next())
        clientIds.append(clients.value(0).toLongLong());
    if (stocked.isEmpty() || clientIds.isEmpty())
        return false;

    // Fixed seed: every demo database holds the same history.
    QRandomGenerator random(20261215);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    constexpr int kOrders = 34;
    for (int n = 0; n < kOrders; ++n) {
        OrderInput input;
        // Every third order is for the walk-in client (the first one made).
        input.clientId = n % 3 == 0 ? clientIds.first() : clientIds[random.bounded(clientIds.size())];
        input.taxPercentage = 15.0;
        const int lines = 1 + random.bounded(4);
        double total = 0.0;
        for (int l = 0; l < lines; ++l) {
            const auto& [id, price] = stocked[random.bounded(stocked.size())];
            const qint64 quantity = 1 + random.bounded(3);
            input.items.append({id, quantity, price, price, 0.0});
            total += price * static_cast<double>(quantity);
        }
        input.payments.append({static_cast<qint64>(1 + random.bounded(3)), total * 1.15});
        const QDateTime at =
            now.addSecs(-static_cast<qint64>(kOrders - n) * 20 * 3600 - random.bounded(3600));
        const auto created = m_store.createOrder(input, 1, at);
        if (!created) {
            qWarning().noquote() << "[Backoffice] A demo order could not be stored";
            return false;
        }
    }
    return true;
}

bool DemoSeeder::seedGeneratedCatalogue(int count)
{
    struct Family {
        int category;
        int subCategory;
        const char* noun;
    };
    static const Family families[] = {
        {1, 102, "عصير"},     {1, 101, "مياه"},  {1, 104, "شاي"},   {1, 104, "قهوة"},
        {2, 201, "حليب"},     {2, 203, "جبنة"},  {3, 301, "خبز"},   {4, 403, "بسكويت"},
        {4, 402, "شوكولاتة"}, {4, 401, "شيبس"},  {5, 501, "أرز"},   {5, 503, "فاصوليا"},
        {6, 601, "منظف"},     {7, 701, "شامبو"}, {7, 702, "صابون"}, {8, 0, "تمر"},
    };
    static const char* const flavours[] = {"كلاسيك", "بالفراولة", "بالبرتقال", "بالتفاح", "خفيف",
                                           "عائلي",  "بالليمون",  "بالفانيلا", "أصلي",    "ممتاز"};
    static const char* const sizes[] = {"250 مل", "500 مل", "1 لتر", "200 غ", "500 غ", "1 كغ", "× 6", "× 12"};

    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        return false;
    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO products (name, sku, price, stock, category_id, sub_category_id, "
                       "brand_id, vat_id, uom) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)"));
    const QString uom = QStringLiteral("حبة");
    for (int i = 0; i < count; ++i) {
        const Family& family = families[i % std::size(families)];
        const QString name = i % 7 == 6
                                 ? QStringLiteral("Sample Item %1").arg(i + 1)
                                 : QStringLiteral("%1 %2 %3 - %4")
                                       .arg(QString::fromUtf8(family.noun),
                                            QString::fromUtf8(flavours[(i / 16) % std::size(flavours)]),
                                            QString::fromUtf8(sizes[(i / 3) % std::size(sizes)]))
                                       .arg(i + 1);
        insert.bindValue(0, name);
        insert.bindValue(1, ean13(QStringLiteral("6289%1").arg(i + 1, 8, 10, QLatin1Char('0'))));
        insert.bindValue(2, 1.0 + static_cast<double>((i * 37) % 9900) / 100.0);
        insert.bindValue(3, i % 11 == 0 ? 0 : 5 + i % 200);
        insert.bindValue(4, family.category);
        insert.bindValue(5, family.subCategory ? QVariant(family.subCategory) : QVariant());
        insert.bindValue(6, 1 + i % 8);
        insert.bindValue(7, uom);
        if (!m_store.exec(insert)) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}
