/*
 * Wraps JPEG bytes and converts between them and QImage through Qt's image codecs, encoding into
 * an in-memory buffer.
 */
#include "model/jpeg_picture.h"

#include <QBuffer>

namespace vx {

JpegPicture JpegPicture::fromBytes(QByteArray jpegBytes) {
  return JpegPicture(std::move(jpegBytes));
}

JpegPicture JpegPicture::fromImage(const QImage& image, int quality) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return JpegPicture(std::move(bytes));
}

QImage JpegPicture::toImage() const {
  QImage image;
  // Empty bytes skip decoding; a failed decode leaves the image null.
  if (!bytes_.isEmpty()) image.loadFromData(bytes_, "JPEG");
  return image;
}

}  // namespace vx
