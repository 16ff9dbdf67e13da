// How fast the demo back office answers "/pos/products" with a 100,000-product
// catalogue: wall-clock time seen by a client and CPU time spent by the server,
// cold (first answer after a change) and warm.
#include "backoffice_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>

#include <algorithm>
#include <unistd.h>

namespace
{

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// utime + stime of a process, in milliseconds.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / sysconf(_SC_CLK_TCK);
}

QByteArray peakMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).simplified();
    return "?";
}

struct Timing {
    int status = 0;
    qint64 bytes = 0;
    double wallMs = 0;
    double serverCpuMs = 0;
    QByteArray body;
};

Timing send(QNetworkAccessManager& network, const QUrl& url, const QByteArray& token, qint64 pid,
            const QByteArray& method = "GET", const QByteArray& body = {})
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!token.isEmpty())
        request.setRawHeader("Authorization", " Bearer " + token);
    const double cpuBefore = cpuMs(pid);
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Timing timing;
    timing.wallMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timing.serverCpuMs = cpuMs(pid) - cpuBefore;
    timing.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    timing.body = reply->readAll();
    timing.bytes = timing.body.size();
    reply->deleteLater();
    return timing;
}

void report(const char* what, const Timing& timing)
{
    out() << what << ": HTTP " << timing.status << ", " << timing.bytes / 1024 / 1024 << " MB, "
          << QString::number(timing.wallMs, 'f', 0) << " ms wall, "
          << QString::number(timing.serverCpuMs, 'f', 0) << " ms server CPU" << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("TARVENDO_BUILD_DIR"))
        qputenv("TARVENDO_BUILD_DIR", TARVENDO_BUILD_DIR_DEFAULT);
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    BackofficeProcess server;
    QElapsedTimer startTimer;
    startTimer.start();
    if (!server.start({QStringLiteral("--products"), QString::number(count)})) {
        out() << "the back office did not start" << Qt::endl;
        return 1;
    }
    out() << "catalogue of " << count << " products seeded and server started in " << startTimer.elapsed()
          << " ms" << Qt::endl;
    const qint64 pid = server.processId();
    const QString api = server.apiBase().toString();

    QNetworkAccessManager network;
    const Timing login = send(network, QUrl(api + "/pos-auth/login"), {}, pid, "POST",
                              R"({"email":"cashier@alrayhan.example","password":"rayhan-demo-2026"})");
    const QByteArray token =
        QJsonDocument::fromJson(login.body).object().value("token").toString().toLatin1();
    const QUrl products(api + "/pos/products");

    report("first answer (written at start)", send(network, products, token, pid));
    QList<Timing> warm;
    for (int i = 0; i < 5; ++i)
        warm.append(send(network, products, token, pid));
    std::sort(warm.begin(), warm.end(), [](const Timing& a, const Timing& b) { return a.wallMs < b.wallMs; });
    report("warm (median of 5)", warm[2]);

    // An order changes stock, so the next answer is written afresh.
    const QJsonObject first = QJsonDocument::fromJson(send(network, products, token, pid).body)
                                  .object()
                                  .value("data")
                                  .toArray()
                                  .at(1)
                                  .toObject();
    const QJsonObject order{{"erpClientId", 1},
                            {"items", QJsonArray{QJsonObject{{"productId", first.value("id")},
                                                             {"quantity", 1},
                                                             {"unitPrice", first.value("price")},
                                                             {"basePrice", first.value("price")}}}},
                            {"payments", QJsonArray{QJsonObject{{"paymentTypeId", 1}, {"amount", 10}}}},
                            {"tax", 15}};
    const Timing created = send(network, QUrl(api + "/pos/orders"), token, pid, "POST",
                                QJsonDocument(order).toJson(QJsonDocument::Compact));
    out() << "order: HTTP " << created.status << Qt::endl;
    report("cold (after an order)", send(network, products, token, pid));
    report("search", send(network, QUrl(api + "/pos/products?search=Sample%20Item%2099"), token, pid));
    out() << "server peak memory: " << peakMemory(pid) << Qt::endl;
    return 0;
}
