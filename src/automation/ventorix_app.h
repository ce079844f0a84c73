#pragma once

#include "model/project_commands.h"
#include "model/project_session.h"

#include <QString>

namespace vx::automation {

// What the automation object asks of the program around it: the window it
// shows and hides, whether a calculation is running (the project may not be
// touched then), and the promise to keep running after the clients go.
class AutomationHost {
 public:
  virtual ~AutomationHost() = default;
  virtual void showWindow() = 0;
  virtual void hideWindow() = 0;
  virtual void detach() = 0;
  virtual bool busy() const = 0;
};

// The automation object "Ventorix.VentorixApp": four values of the current
// working, a new working, the save, and the window. It has no state of its
// own; every member acts on the program's project through the engine's
// commands. A member that fails raises Error with the text for the client;
// nothing is shown to the user (only the save dialog of an empty name).
class VentorixApp {
 public:
  VentorixApp(Project& project, ProjectSession& session, ProjectCommands& commands,
              UserPrompts& silent, AutomationHost& host);

  double clearence() const;
  void setClearence(double value);
  double length() const;
  void setLength(double value);
  int turnsCount90() const;
  void setTurnsCount90(int value);
  int turnsCount45() const;
  void setTurnsCount45(int value);

  void addRoad();
  void save(const QString& fileName);
  void detach();
  void show();
  void hide();

 private:
  double number(Field field) const;
  void write(Field field, const QVariant& value);
  void refuseWhileBusy() const;

  Project& project_;
  ProjectSession& session_;
  ProjectCommands& commands_;
  UserPrompts& silent_;
  AutomationHost& host_;
};

// The questions and messages of a member's commands go nowhere: the
// client gets the error instead.
class SilentPrompts : public UserPrompts {
 public:
  void showMessage(MessageKind, const QString&) override {}
  Answer askYesNo(MessageKind, const QString&) override { return Answer::No; }
};

// The texts a client gets.
inline constexpr QStringView kBusy = u"Идет расчет проекта. Повторите вызов после его окончания.";
inline constexpr QStringView kNotFinite = u"Значение \"%1\" не является конечным числом.";
inline constexpr QStringView kSaveFailed = u"Проект не сохранен.";

}  // namespace vx::automation
