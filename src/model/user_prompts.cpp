/*
 * Maps each message kind to the Russian caption its box shows; a value outside the four kinds gets
 * an empty caption.
 */
#include "model/user_prompts.h"

using namespace Qt::Literals::StringLiterals;

namespace vx {

QString messageCaption(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning:
      return u"Предупреждение"_s;
    case MessageKind::Error:
      return u"Ошибка"_s;
    case MessageKind::Question:
      return u"Запрос"_s;
    case MessageKind::Information:
      return u"Информация"_s;
  }
  return {};
}

}  // namespace vx
