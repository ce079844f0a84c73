#pragma once

#include <QString>
#include <QStringView>

namespace vx {

// A file or folder shipped with the program (the fan database "DB", the
// help pages "help", "harvesters.xml"). It lies beside the program in a build
// tree or a copied folder; an installed program finds it in share/ventorix
// next to its bin folder. Beside the program when it is in neither place, so
// that what the program writes there is found again.
QString programFilePath(QStringView name);

}  // namespace vx
