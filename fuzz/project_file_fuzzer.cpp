// Reads any bytes as a project file: the reader must either load them or
// refuse them with its own error, and a loaded project must write again.
#include "model/project.h"
#include "model/project_xml.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    vx::ProjectFileContent content = vx::readProjectXml(bytes);
    vx::Project project;
    vx::loadProjectContent(project, std::move(content));
    const QByteArray written = vx::writeProjectXml(project);
    // What the program writes it reads back.
    vx::readProjectXml(written);
  } catch (const vx::EProjectFile&) {
  }
  return 0;
}
