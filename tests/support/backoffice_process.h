#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A tarvendo-backoffice of the build under test, on a free loopback port with a
// database in its own temporary folder.
class BackofficeProcess
{
public:
    static QString executable();

    ~BackofficeProcess();

    // Starts the server with `arguments` (besides --db and --listen) and waits
    // until it listens. May be called again after stop() on the same database.
    bool start(const QStringList& arguments = {QStringLiteral("--seed")});
    // Starts it again on the database and the port of the last start, as a
    // back office that went away and came back.
    bool restart();
    void stop();

    QUrl apiBase() const { return m_apiBase; }
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("backoffice.sqlite")); }
    // Runs another command of the executable (set-price ...) to its end; its exit code.
    int runCommand(const QStringList& arguments) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QUrl m_apiBase;
    quint16 m_port = 0; // 0: any free port
};
