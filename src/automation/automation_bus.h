#pragma once

#include "automation/ventorix_app.h"

#include <QDBusVirtualObject>
#include <QSet>

class QDBusServiceWatcher;

namespace vx::automation {

// The automation object on the session bus: the name, path and interface
// derived from "Ventorix.VentorixApp", the members and properties of
// IVentorixApp with the identifiers of the original type library carried
// as annotations in the introspection data.
inline constexpr char kServiceName[] = "org.norvelo.Ventorix";
inline constexpr char kObjectPath[] = "/VentorixApp";
inline constexpr char kInterface[] = "org.norvelo.Ventorix.IVentorixApp";

// Serves the object and counts its clients: every connection that called
// it, until the bus says it is gone. Every call runs on the main thread;
// an error reaches the client as a D-Bus error with the program's text.
class AutomationBus : public QDBusVirtualObject {
  Q_OBJECT

 public:
  AutomationBus(VentorixApp& app, QObject* parent = nullptr);

  // Registers the object and the name on the connection; false (with the
  // reason) when the name belongs to another program.
  bool start(QDBusConnection connection, QString* why);

  int clientCount() const { return static_cast<int>(clients_.size()); }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 Q_SIGNALS:
  // The last client that used the object went away.
  void lastClientGone();

 private:
  QDBusMessage call(const QDBusMessage& message);
  QDBusMessage property(const QDBusMessage& message);
  void remember(const QString& client, const QDBusConnection& connection);

  VentorixApp& app_;
  QSet<QString> clients_;
  QDBusServiceWatcher* watcher_ = nullptr;
};

}  // namespace vx::automation
