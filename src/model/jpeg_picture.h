#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>

namespace vx {

// A picture of the record, kept as the bytes of a JPEG file. It is decoded
// only where it is drawn, so copying a working never re-encodes (and never
// degrades) its pictures.
class JpegPicture {
 public:
  JpegPicture() = default;
  static JpegPicture fromBytes(QByteArray jpegBytes);
  // Encodes an image as JPEG; a null image gives an empty picture.
  static JpegPicture fromImage(const QImage& image, int quality = 90);

  bool isEmpty() const { return bytes_.isEmpty(); }
  const QByteArray& bytes() const { return bytes_; }
  // A null image when the picture is empty or the bytes are not a JPEG image.
  QImage toImage() const;

  friend bool operator==(const JpegPicture&, const JpegPicture&) = default;

 private:
  explicit JpegPicture(QByteArray bytes) : bytes_(std::move(bytes)) {}
  QByteArray bytes_;
};

}  // namespace vx

Q_DECLARE_METATYPE(vx::JpegPicture)
