#pragma once

#include <QByteArray>
#include <QString>

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);
