#include "runtime/FileErrors.h"

QString fileErrorReason(const QFileDevice& file) {
    QString reason;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        reason = QStringLiteral("нет прав доступа");
        break;
    case QFileDevice::ReadError:
        reason = QStringLiteral("ошибка чтения");
        break;
    case QFileDevice::WriteError:
        reason = QStringLiteral("ошибка записи");
        break;
    case QFileDevice::ResourceError:
        reason = QStringLiteral("не хватает места или других ресурсов системы");
        break;
    case QFileDevice::OpenError:
        reason = QStringLiteral("файл не открывается");
        break;
    default:
        reason = QStringLiteral("ошибка файла");
        break;
    }
    const QString system = file.errorString();
    return system.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, system);
}
