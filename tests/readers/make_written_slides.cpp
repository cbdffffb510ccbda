// SPDX-License-Identifier: MIT
// Writes slides through the slide writer, in both byte orders and with every
// record kind that Netpbm's sldtoppm reads as this system's reader does, for
// sldtoppm to read back. It reads neither the old header form nor the kinds
// 0x80..0xFA as the format has them; the unit tests read those back.
//
// usage: make_written_slides DIRECTORY
// For every slide NAME the directory receives NAME.sld and NAME.vectors, one
// line "x0 y0 x1 y1 colour" per vector in the slide's order, worked out here
// from the values handed to the writer, not by reading the slide.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_output.h"
#include "slide/slide_writer.h"

namespace {

class StringSink final : public ByteSink {
 public:
  int Write(const std::uint8_t* bytes, std::size_t size) override {
    bytes_.append(reinterpret_cast<const char*>(bytes), size);
    return kFileOk;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

std::int16_t Wrapped(int value) {
  const int low = value & 0xFFFF;
  return static_cast<std::int16_t>(low < 0x8000 ? low : low - 0x10000);
}

// Writes records and keeps the vectors they draw.
class WrittenSlide {
 public:
  explicit WrittenSlide(const StoredSlideHeader& header) {
    Check(writer_->WriteHeader(sink_, header));
  }

  void Vector(int x0, int y0, int x1, int y1) {
    Check(writer_->WriteVector({Wrapped(x0), Wrapped(y0)}, {Wrapped(x1), Wrapped(y1)}));
    Keep(x0, y0, x1, y1);
    lastX_ = x0;
    lastY_ = y0;
  }

  void Offset(int dx0, int dy0, int dx1, int dy1) {
    Check(writer_->WriteOffsetVector(static_cast<std::int8_t>(dx0),
                                     static_cast<std::int8_t>(dy0),
                                     static_cast<std::int8_t>(dx1),
                                     static_cast<std::int8_t>(dy1)));
    Keep(lastX_ + dx0, lastY_ + dy0, lastX_ + dx1, lastY_ + dy1);
    lastX_ += dx0;
    lastY_ += dy0;
  }

  void CommonEnd(int dx, int dy) {
    Check(writer_->WriteCommonEndpoint(static_cast<std::int8_t>(dx),
                                       static_cast<std::int8_t>(dy)));
    Keep(lastX_, lastY_, lastX_ + dx, lastY_ + dy);
    lastX_ += dx;
    lastY_ += dy;
  }

  void Color(int color) {
    Check(writer_->WriteColor(static_cast<std::uint8_t>(color)));
    color_ = color;
  }

  void Fill(const std::vector<SlidePoint>& vertices) {
    Check(writer_->WriteFillStart());
    for (const SlidePoint& vertex : vertices) Check(writer_->WriteFillVertex(vertex));
    Check(writer_->WriteFillEnd());
  }

  bool Save(const std::string& directory, const std::string& name) {
    Check(writer_->WriteEndOfSlide());
    Check(writer_->Flush());
    const std::string slidePath = directory + "/" + name + ".sld";
    const std::string vectorsPath = directory + "/" + name + ".vectors";
    std::FILE* slide = std::fopen(slidePath.c_str(), "wb");
    std::FILE* vectors = std::fopen(vectorsPath.c_str(), "w");
    bool saved = slide != nullptr && vectors != nullptr && ok_;
    if (slide != nullptr) {
      saved = std::fwrite(sink_.Bytes().data(), 1, sink_.Bytes().size(), slide) ==
                  sink_.Bytes().size() &&
              saved;
      saved = std::fclose(slide) == 0 && saved;
    }
    if (vectors != nullptr) {
      saved = std::fputs(vectorLines_.c_str(), vectors) >= 0 && saved;
      saved = std::fclose(vectors) == 0 && saved;
    }
    return saved;
  }

 private:
  void Check(const SlideWriteResult& result) { ok_ = ok_ && !result.Failed(); }

  void Keep(int x0, int y0, int x1, int y1) {
    vectorLines_ += std::to_string(Wrapped(x0)) + " " + std::to_string(Wrapped(y0)) + " " +
                    std::to_string(Wrapped(x1)) + " " + std::to_string(Wrapped(y1)) + " " +
                    std::to_string(color_) + "\n";
  }

  StringSink sink_;
  std::unique_ptr<SlideWriter> writer_ = std::make_unique<SlideWriter>();
  std::string vectorLines_;
  int lastX_ = 0;
  int lastY_ = 0;
  int color_ = 7;
  bool ok_ = true;
};

StoredSlideHeader HeaderOf(bool highByteFirst) {
  StoredSlideHeader header;
  header.highX = 639;
  header.highY = 479;
  header.aspectValue = 13333333;
  header.highByteFirst = highByteFirst;
  return header;
}

// Every record form, then a random walk of the three vector forms that stays
// on the screen.
void WriteRecords(WrittenSlide& slide, unsigned seed) {
  slide.Vector(10, 20, 300, 400);
  slide.Offset(5, -2, 100, -10);
  slide.CommonEnd(30, 40);
  slide.Color(1);
  slide.Vector(600, 450, 620, 10);
  slide.Fill({{100, 100}, {200, 120}, {150, 200}});
  slide.Color(3);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> offset(-20, 20);
  std::uniform_int_distribution<int> screenX(50, 590);
  std::uniform_int_distribution<int> screenY(50, 430);
  slide.Vector(320, 240, 330, 250);
  int x = 320;
  int y = 240;
  for (int i = 0; i < 300; ++i) {
    const int dx = offset(random);
    const int dy = offset(random);
    if (x + dx < 30 || x + dx > 610 || y + dy < 30 || y + dy > 450) {
      x = screenX(random);
      y = screenY(random);
      slide.Vector(x, y, x + dx, y + dy);
      continue;
    }
    switch (kind(random)) {
      case 0: slide.Color(1 + i % 7); break;
      case 1:
        slide.Offset(dx, dy, -dx, -dy);
        x += dx;
        y += dy;
        break;
      default:
        slide.CommonEnd(dx, dy);
        x += dx;
        y += dy;
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_written_slides DIRECTORY\n", stderr);
    return 2;
  }
  const char* const names[] = {"low_byte_first", "high_byte_first"};
  for (int form = 0; form < 2; ++form) {
    WrittenSlide slide(HeaderOf(form == 1));
    WriteRecords(slide, 7);
    if (!slide.Save(argv[1], names[form])) {
      std::fprintf(stderr, "make_written_slides: cannot write %s\n", names[form]);
      return 1;
    }
  }
  return 0;
}
