#pragma once

#include "ductfan/cube_spline.h"

#include <QString>

#include <vector>

namespace vx {

// One curve of a fan: pressure against flow at one blade angle.
struct CoolAngle {
  explicit CoolAngle(int angle = 0) : Angle(angle) {}
  int Angle;          // degrees, −90 … 90
  CubeSpline Spline;  // X = Q (m³/s), Y = H (mm w.c.)
  int RotSpeed = 0;   // rpm; 0 when unknown
};

// The curves of a family in ascending order of the blade angle; equal angles
// keep the order they were added in.
class CoolAngleList {
 public:
  int addAngle(int angle);
  int findAngle(int angle, int rotSpeed) const;
  int count() const { return static_cast<int>(items_.size()); }
  bool isEmpty() const { return items_.empty(); }
  CoolAngle& operator[](int i) { return items_.at(static_cast<size_t>(i)); }
  const CoolAngle& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
  void clear() { items_.clear(); }
  void remove(int i) { items_.erase(items_.begin() + i); }

 private:
  std::vector<CoolAngle> items_;
};

// A family of curves (normal or reverse operation) with its chart's axes.
struct CoolerCharacter {
  double MinQ = 0;
  double MaxQ = 500;
  double MinH = 0;
  double MaxH = 1000;
  double dq = 50;
  double dh = 100;
  CoolAngleList Angles;

  // Sets MinQ (1), MaxQ (2), dq (3), MinH (4), MaxH (5) or dh (6) with
  // their lower limits; a grid step is at most the axis length.
  void setLimit(int index, double value);
  // Copies the axes and the curves (built).
  void assign(const CoolerCharacter& source);
};

// The most curves a stored family may have (see kMaxCurvePoints).
inline constexpr int kMaxFamilyCurves = 10000;

// One fan of the database.
struct CoolerStore {
  QString FileName;  // inside the database folder; empty before the first save
  QString Name;
  CoolerCharacter NormalCharacter;
  CoolerCharacter ReversCharacter;

  // kind 1: the normal family; any other: the reverse one.
  void assignCharacter(int kind, const CoolerCharacter& source);

  // The XML form kept in a working (root "CoolerStore").
  QString saveToXml() const;
  // Fills a new store from the XML form; an empty text does nothing. Raises
  // ECharacteristicXml for malformed XML, a missing family, a curve without
  // its spline, a number that is not one or not finite, more than
  // kMaxFamilyCurves curves in a family or kMaxCurvePoints points in a curve.
  void loadFromXml(const QString& xml);
};

// The first line of a ".cl2" file and the text of "COOLER_FILE_ID".
inline constexpr QStringView kCoolerFileId = u"FILEID={371D4804-8F71-4BE8-8C40-53AB5A54BE1F}";

}  // namespace vx
