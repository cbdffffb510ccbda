// SPDX-License-Identifier: MIT
// A slide output for the in-memory fuzz targets: draws nothing, checks
// everything the reader hands it, and aborts on what no slide may give.
#pragma once

#include <cstddef>
#include <cstdint>

#include "slide/slide_output.h"
#include "slide/slide_reader.h"

class CheckingOutput final : public SlideOutput {
 public:
  // Starts a slide of slideSize bytes that reader reads next.
  void Start(const SlideReader& reader, std::size_t slideSize);

  // Checks the reader's state after ReadSlide gave result.
  void Finish(const SlideResult& result) const;

  void Header(const SlideHeader& header) override;
  void Vector(const SlideVector& vector) override;
  void Fill(const SlideFill& fill) override;
  void Progress(std::int64_t bytesRead) override;

 private:
  const SlideReader* reader_ = nullptr;
  std::int64_t slideSize_ = 0;
  std::int64_t lastProgress_ = 0;
  bool headerSeen_ = false;
};
