#pragma once

#include "model/app_settings.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace vx::ui {

// The colours the characteristic can be drawn in, as the colour box lists
// them. The first entry, "Не выбран", is the default colour: black, the value
// 0 the settings start with; black is therefore not listed a second time, so
// that every entry stands for a different value.
struct ChartColourChoice {
  QString name;
  quint32 value;  // a Windows colour value, 0x00BBGGRR
};
const std::vector<ChartColourChoice>& chartColourChoices();

// "Настройки": the fan database's folder and the colour of the duct's
// characteristic. The dialog works on a copy; "ОК" writes the folder, the
// colour and the two display units back into the record, "Отмена" leaves it
// as it was. The units are kept as they came: their groups lie below the
// visible part of the dialog and are disabled.
class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  OptionsDialog(CoolerEditProperties& settings, QWidget* parent = nullptr);

  void accept() override;

  QLineEdit* folderBox() const { return folder_; }
  QToolButton* browseButton() const { return browse_; }
  QComboBox* colourBox() const { return colour_; }
  QGroupBox* pressureUnits() const { return hGroup_; }
  QGroupBox* flowUnits() const { return qGroup_; }

  // The colour the box shows, as a Windows colour value.
  quint32 chosenColour() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void chooseFolder();
  void chooseOtherColour();
  // Selects the entry of the value, adding an entry for a colour that is
  // not listed.
  void showColour(quint32 value);

  CoolerEditProperties& settings_;
  QLineEdit* folder_ = nullptr;
  QToolButton* browse_ = nullptr;
  QComboBox* colour_ = nullptr;
  QGroupBox* hGroup_ = nullptr;
  QGroupBox* qGroup_ = nullptr;
  QButtonGroup* hDims_ = nullptr;
  QButtonGroup* qDims_ = nullptr;
  int lastColourIndex_ = 0;
};

}  // namespace vx::ui
