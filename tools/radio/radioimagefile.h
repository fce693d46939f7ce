#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The virtual radio's memory from `path`: a data file (.dat) or a raw image
/// of exactly 4096 bytes. On failure returns nothing and sets `error`.
std::optional<QByteArray> loadRadioImage(const QString &path, QString *error);
/// Saves `memory` to `path`: a data file when the name ends in .dat, else raw.
bool saveRadioImage(const QString &path, const QByteArray &memory, QString *error);
