/*
 * Serves the automation object as a QDBusVirtualObject. handleMessage takes the method calls to
 * the object path and records each sender as a client. It sends calls on the Properties interface
 * to property() and all others to call(); both act on VentorixApp. Failures travel as exceptions:
 * a Refusal carries a D-Bus error name and text, and handleMessage turns it, or any program Error
 * or standard exception, into an error reply. start() must run first, since it creates the watcher
 * that remember() uses; the watcher drops clients whose names leave the bus, and lastClientGone
 * fires when none remain.
 */
#include "automation/automation_bus.h"

#include "model/errors.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <functional>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace vx::automation {
namespace {

// Calls on this interface are property reads and writes and are routed to property().
const QString kPropertiesInterface = u"org.freedesktop.DBus.Properties"_s;
// Error name for a call with wrong, missing or mistyped arguments, or for an unknown property.
const QString kInvalidArgs = u"org.freedesktop.DBus.Error.InvalidArgs"_s;
// Error name for failures raised by the program itself: Error, lack of memory and other standard
// exceptions.
const QString kFailed = u"org.norvelo.Ventorix.Error.Failed"_s;
// Error name for an unknown method or for an interface other than IVentorixApp.
const QString kUnknown = u"org.freedesktop.DBus.Error.UnknownMethod"_s;

// The interface as a client reads it: the members, their help texts and
// dispatch identifiers, and the identifiers of the type library, the
// interface and the class.
const QString kIntrospection =
    uR"(  <interface name="org.norvelo.Ventorix.IVentorixApp">
    <annotation name="org.norvelo.Ventorix.TypeLibrary" value="{0A869E20-9D14-486E-B49E-6E974AA2DE16}"/>
    <annotation name="org.norvelo.Ventorix.TypeLibraryName" value="Ventorix"/>
    <annotation name="org.norvelo.Ventorix.TypeLibraryVersion" value="1.0"/>
    <annotation name="org.norvelo.Ventorix.Interface" value="{3D003C63-5AE6-42C0-863F-7D201AFFE06C}"/>
    <annotation name="org.norvelo.Ventorix.InterfaceHelp" value="Dispatch interface for VentorixApp Object"/>
    <annotation name="org.norvelo.Ventorix.Class" value="{C6F183A5-855C-433B-9129-DDCC43A71C9D}"/>
    <annotation name="org.norvelo.Ventorix.ClassHelp" value="VentorixApp Object"/>
    <annotation name="org.norvelo.Ventorix.ProgId" value="Ventorix.VentorixApp"/>
    <property name="Clearence" type="d" access="readwrite">
      <annotation name="org.norvelo.Ventorix.DispId" value="201"/>
      <annotation name="org.norvelo.Ventorix.Help" value="Сечение в свету"/>
    </property>
    <property name="Length" type="d" access="readwrite">
      <annotation name="org.norvelo.Ventorix.DispId" value="202"/>
      <annotation name="org.norvelo.Ventorix.Help" value="Длина тупика"/>
    </property>
    <property name="TurnsCount90" type="i" access="readwrite">
      <annotation name="org.norvelo.Ventorix.DispId" value="203"/>
      <annotation name="org.norvelo.Ventorix.Help" value="Количество поворотов 90гр"/>
    </property>
    <property name="TurnsCount45" type="i" access="readwrite">
      <annotation name="org.norvelo.Ventorix.DispId" value="204"/>
      <annotation name="org.norvelo.Ventorix.Help" value="Количество поворотов 45гр"/>
    </property>
    <method name="AddRoad">
      <annotation name="org.norvelo.Ventorix.DispId" value="205"/>
      <annotation name="org.norvelo.Ventorix.Help" value="Добавить штрек"/>
    </method>
    <method name="Save">
      <annotation name="org.norvelo.Ventorix.DispId" value="206"/>
      <arg name="FileName" type="s" direction="in"/>
    </method>
    <method name="Detach">
      <annotation name="org.norvelo.Ventorix.DispId" value="207"/>
    </method>
    <method name="Show">
      <annotation name="org.norvelo.Ventorix.DispId" value="208"/>
    </method>
    <method name="Hide">
      <annotation name="org.norvelo.Ventorix.DispId" value="209"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="properties" type="a{sv}" direction="out"/>
    </method>
  </interface>
)"_s;

// The argument a call must carry, or an error reply naming what is wrong.
struct Refusal {
  // name is the D-Bus error name of the reply; text is the message the client reads.
  QString name, text;
};

// Unwraps a value that arrived as a QDBusVariant, as the v argument of Set does, to the QVariant
// inside; any other value is returned as it is.
QVariant plain(const QVariant& value) {
  return value.canConvert<QDBusVariant>() && value.typeId() == qMetaTypeId<QDBusVariant>()
             ? value.value<QDBusVariant>().variant()
             : value;
}

// Accepts only a double after unwrapping: an integer sent for Clearence or Length is refused with
// InvalidArgs rather than converted.
double takeDouble(const QVariant& value, const QString& property) {
  const QVariant v = plain(value);
  if (v.typeId() != QMetaType::Double)
    throw Refusal{kInvalidArgs, u"Свойство %1 принимает число (тип d)."_s.arg(property)};
  return v.toDouble();
}

// Accepts only a 32-bit int (type i); for example, a double 2.0 sent for TurnsCount90 is refused,
// not rounded.
int takeInt(const QVariant& value, const QString& property) {
  const QVariant v = plain(value);
  if (v.typeId() != QMetaType::Int)
    throw Refusal{kInvalidArgs, u"Свойство %1 принимает целое число (тип i)."_s.arg(property)};
  return v.toInt();
}

}  // namespace

AutomationBus::AutomationBus(VentorixApp& app, QObject* parent)
    : QDBusVirtualObject(parent), app_(app) {}

bool AutomationBus::start(QDBusConnection connection, QString* why) {
  // Without a session bus nothing is registered and the watcher is not created.
  if (!connection.isConnected()) {
    if (why) *why = u"нет соединения с сеансовой шиной D-Bus"_s;
    return false;
  }
  // The empty service name watches nothing yet; remember() adds each client's name when that
  // client first calls.
  watcher_ = new QDBusServiceWatcher(QString(), connection,
                                     QDBusServiceWatcher::WatchForUnregistration, this);
  connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& name) {
    // Names that are not counted as clients are ignored.
    if (!clients_.remove(name)) return;
    watcher_->removeWatchedService(name);
    // Emitted only when this removal empties the set.
    if (clients_.isEmpty()) Q_EMIT lastClientGone();
  });
  // Registration as a virtual object makes handleMessage receive the calls for this path.
  if (!connection.registerVirtualObject(QString::fromLatin1(kObjectPath), this)) {
    if (why) *why = connection.lastError().message();
    return false;
  }
  if (!connection.registerService(QString::fromLatin1(kServiceName))) {
    // Takes back the object registered above, so a failed start leaves nothing registered on the
    // connection.
    connection.unregisterObject(QString::fromLatin1(kObjectPath));
    if (why) *why = u"имя %1 занято другой программой"_s.arg(QString::fromLatin1(kServiceName));
    return false;
  }
  return true;
}

// Returns the same XML whatever path is asked for.
QString AutomationBus::introspect(const QString&) const {
  return kIntrospection;
}

void AutomationBus::remember(const QString& client, const QDBusConnection& connection) {
  // An empty sender, or a client already counted, changes nothing.
  if (client.isEmpty() || clients_.contains(client)) return;
  clients_.insert(client);
  // The watch is set before the bus is asked about the name, so a client that leaves after this
  // point is reported by the watcher, and one that left earlier is caught by the check below.
  watcher_->addWatchedService(client);
  // Gone before the watch was set: the bus no longer knows it.
  if (!connection.interface()->isServiceRegistered(client)) {
    clients_.remove(client);
    watcher_->removeWatchedService(client);
    if (clients_.isEmpty()) Q_EMIT lastClientGone();
  }
}

bool AutomationBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  // Returning false leaves the message to Qt's own handling; signals, replies and calls to other
  // paths are not this object's.
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  if (message.path() != QString::fromLatin1(kObjectPath)) return false;
  // The bus answers the introspection from introspect(); reading the
  // interface does not make a client.
  if (message.interface() == u"org.freedesktop.DBus.Introspectable"_s ||
      message.interface() == u"org.freedesktop.DBus.Peer"_s)
    return false;
  // The sender's unique name makes it a client even when its call is then refused.
  remember(message.service(), connection);
  QDBusMessage reply;
  try {
    // Both handlers report failure only by throwing; on success they return the reply to send.
    reply = message.interface() == kPropertiesInterface ? property(message) : call(message);
  } catch (const Refusal& r) {
    reply = message.createErrorReply(r.name, r.text);
  } catch (const Error& e) {
    reply = message.createErrorReply(kFailed, e.message());
  } catch (const std::bad_alloc&) {
    reply = message.createErrorReply(kFailed, u"Недостаточно памяти."_s);
  } catch (const std::exception&) {
    reply = message.createErrorReply(kFailed, u"Внутренняя ошибка программы."_s);
  }
  // A call whose sender wants no reply is still carried out; only the reply, error or not, is
  // dropped.
  if (!message.isReplyRequired()) return true;
  connection.send(reply);
  return true;
}

QDBusMessage AutomationBus::call(const QDBusMessage& message) {
  // A call without an interface name is taken as addressed to IVentorixApp.
  if (!message.interface().isEmpty() && message.interface() != QString::fromLatin1(kInterface))
    throw Refusal{kUnknown, u"Нет интерфейса "_s + message.interface()};
  const QString member = message.member();
  const QList<QVariant> args = message.arguments();
  const auto noArguments = [&] {
    if (!args.isEmpty()) throw Refusal{kInvalidArgs, u"%1 не принимает аргументов."_s.arg(member)};
  };
  if (member == u"AddRoad"_s) {
    noArguments();
    app_.addRoad();
  } else if (member == u"Save"_s) {
    // Needs exactly one string. An empty string still reaches VentorixApp::save, which then asks
    // for a name through the save dialog.
    if (args.size() != 1 || args.front().typeId() != QMetaType::QString)
      throw Refusal{kInvalidArgs, u"Save принимает имя файла (тип s)."_s};
    app_.save(args.front().toString());
  } else if (member == u"Detach"_s) {
    noArguments();
    app_.detach();
  } else if (member == u"Show"_s) {
    noArguments();
    app_.show();
  } else if (member == u"Hide"_s) {
    noArguments();
    app_.hide();
  } else {
    throw Refusal{kUnknown, u"Нет метода "_s + member};
  }
  // A successful reply carries no values.
  return message.createReply();
}

QDBusMessage AutomationBus::property(const QDBusMessage& message) {
  const QList<QVariant> args = message.arguments();
  const QString member = message.member();
  // The first argument of Get, Set and GetAll must name IVentorixApp. When it is missing, value(0)
  // gives an empty variant and the message names an empty interface.
  if (args.isEmpty() || args.front().toString() != QString::fromLatin1(kInterface))
    throw Refusal{kInvalidArgs, u"Нет интерфейса "_s + args.value(0).toString()};
  // Each read goes through VentorixApp, so during a calculation it raises Error and the call fails
  // with kFailed.
  const auto get = [this](const QString& name) -> QVariant {
    if (name == u"Clearence"_s) return app_.clearence();
    if (name == u"Length"_s) return app_.length();
    if (name == u"TurnsCount90"_s) return app_.turnsCount90();
    if (name == u"TurnsCount45"_s) return app_.turnsCount45();
    throw Refusal{kInvalidArgs, u"Нет свойства "_s + name};
  };
  // Get wraps the value in QDBusVariant to match its out type v.
  if (member == u"Get"_s && args.size() == 2) {
    return message.createReply(QVariant::fromValue(QDBusVariant(get(args.at(1).toString()))));
  }
  // GetAll reads the four properties in a fixed order; if any read fails, the whole call fails and
  // no partial map is sent.
  if (member == u"GetAll"_s && args.size() == 1) {
    QVariantMap all;
    for (const QString& name : {u"Clearence"_s, u"Length"_s, u"TurnsCount90"_s, u"TurnsCount45"_s})
      all.insert(name, get(name));
    return message.createReply(QVariant::fromValue(all));
  }
  // Set checks the value's type against the property: d for Clearence and Length, i for the two
  // turn counts.
  if (member == u"Set"_s && args.size() == 3) {
    const QString name = args.at(1).toString();
    const QVariant value = args.at(2);
    if (name == u"Clearence"_s)
      app_.setClearence(takeDouble(value, name));
    else if (name == u"Length"_s)
      app_.setLength(takeDouble(value, name));
    else if (name == u"TurnsCount90"_s)
      app_.setTurnsCount90(takeInt(value, name));
    else if (name == u"TurnsCount45"_s)
      app_.setTurnsCount45(takeInt(value, name));
    else
      throw Refusal{kInvalidArgs, u"Нет свойства "_s + name};
    return message.createReply();
  }
  // A known member sent with the wrong argument count also lands here and is reported as an
  // unknown method, for example Get with three arguments.
  throw Refusal{kUnknown, u"Нет метода "_s + member};
}

}  // namespace vx::automation
