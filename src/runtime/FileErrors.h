#pragma once

#include <QFileDevice>
#include <QString>

// Why a file operation failed, in words for the player (Russian), with the system's own words.
QString fileErrorReason(const QFileDevice& file);
