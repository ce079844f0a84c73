#pragma once

#include <QString>

// The ".vnx" association of the desktop: at a start, when no program claims
// the file type yet, a MIME type of our own, a desktop entry that opens
// `ventorix %f` and our icon are put in the user's data folder. Another
// program's association is never touched.
namespace vx::ui {

inline constexpr char kProjectMimeType[] = "application/x-ventorix-project";

struct AssociationResult {
  bool created = false;
  QString reason;  // why nothing was created, or what failed
};

// `dataHome`: the user's data folder ($XDG_DATA_HOME, ~/.local/share);
// `program`: the program's full path. `typeClaimed` says whether the
// system already knows a type for "*.vnx" (empty: ask the MIME database).
AssociationResult associateProjectFiles(const QString& dataHome, const QString& program,
                                        bool typeClaimed);

// The user's data folder as the desktop defines it.
QString userDataHome();
// Whether the MIME database knows a type for "*.vnx".
bool projectFilesClaimed();

}  // namespace vx::ui
